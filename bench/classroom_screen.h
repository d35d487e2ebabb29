#pragma once
// Benchmarks of whole windows run on an offscreen screen as large as a classroom monitor,
// unless the environment names a platform of its own.

#include <QFile>
#include <QTemporaryDir>

inline void use_classroom_screen_unless_set()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    // The platform reads the file while the application starts; it lives until the program ends.
    static QTemporaryDir config_dir;
    QFile config(config_dir.filePath("screen.json"));
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({"windowFrameMargins": false, "screens": [{"name": "classroom", "x": 0, "y": 0,
            "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
}
