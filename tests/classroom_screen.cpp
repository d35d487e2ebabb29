/*
 * Points Qt's offscreen platform at a JSON file describing virtual screens of given sizes, through
 * QT_QPA_PLATFORM; call it before the application object is constructed.
 */
#include "tests/classroom_screen.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

void use_screens(const QList<QSize>& sizes)
{
    QJsonArray screens;
    int x = 0;
    // Screens sit side by side in one row: sizes 1920x1080 and 1280x1024 give screens at x 0 and x
    // 1920, both at y 0, each at 96 dpi and device pixel ratio 1.
    for (const QSize& size : sizes) {
        screens.append(QJsonObject{{"name", QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
                                   {"x", x},
                                   {"y", 0},
                                   {"width", size.width()},
                                   {"height", size.height()},
                                   {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
        x += size.width();
    }
    const QJsonObject config{{"windowFrameMargins", false}, {"screens", screens}};
    // The platform reads the file while the application starts; it lives until the program ends.
    static QTemporaryDir config_dir;
    const QString path = config_dir.filePath("screen.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(config).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

void use_classroom_screen() { use_screens({QSize(1920, 1080)}); }

void use_classroom_screen_unless_set()
{
    // An empty variable counts as unset, so a platform chosen from outside the test wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        use_classroom_screen();
}
