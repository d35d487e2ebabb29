#include "tests/classroom_screen.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

void use_classroom_screen()
{
    // The platform reads the file while the application starts; it lives until the program ends.
    static QTemporaryDir config_dir;
    const QString config = config_dir.filePath("screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"windowFrameMargins": false, "screens": [{"name": "classroom", "x": 0, "y": 0,
            "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

void use_classroom_screen_unless_set()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        use_classroom_screen();
}
