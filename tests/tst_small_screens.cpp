// Windows on the screens schools have: on a screen smaller than a window's design the whole
// window is drawn smaller, the same across and down, so every control stays inside the room
// the screen leaves; on a screen with room for every window nothing changes.

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/program.h"
#include "base/module_dialog.h"
#include "base/screen_fit.h"
#include "surface/canvas_widget.h"
#include "test_support.h"

namespace {

// One offscreen screen per size, side by side, each as a window sees it without a window
// manager: the room it leaves windows is the whole screen.
struct screen_size {
    const char* name;
    QSize size;
};
const screen_size screen_sizes[] = {
    {"large", {1600, 1200}},
    {"laptop_with_panel", {1366, 698}},
    {"xga", {1024, 768}},
    {"netbook", {1024, 600}},
};

void use_screens()
{
    static QTemporaryDir config_dir;
    QByteArray screens;
    int x = 0;
    for (const screen_size& s : screen_sizes) {
        if (!screens.isEmpty())
            screens += ",";
        screens += QString(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})")
                       .arg(s.name)
                       .arg(x)
                       .arg(s.size.width())
                       .arg(s.size.height())
                       .toUtf8();
        x += s.size.width();
    }
    QFile file(config_dir.filePath("screens.json"));
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"windowFrameMargins": false, "screens": [)" + screens + "]}");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.fileName()).toLocal8Bit());
}

QScreen* screen_named(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

QWidget* window_named(programm& p, const QString& name)
{
    for (QWidget* w : std::initializer_list<QWidget*>{&p.QMK_LS, &p.Boxschrift, &p.TNL, &p.TNS, &p.TNP})
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// What the windows draw beyond their controls: the typing window's input area (rows 1 to
// 10), the protocol dialog's 33 record lines in 24-pixel cells from y = 42.
QRect drawn_area(const QString& window)
{
    if (window == "TNS")
        return {170, 410, 576, 321};
    if (window == "TNP")
        return {10, 10, 740, 22 * 33 + 20 + 24 - 10};
    return {};
}

// What of a shown window lies outside its client area, or is drawn in a font too small to
// read: one line per fault.
QStringList faults(QWidget& window, double factor)
{
    QStringList found;
    if (const QRect drawn = drawn_area(window.objectName()); drawn.isValid() && !window.rect().contains(drawn))
        found << QString("drawing to %1,%2 outside %3x%4")
                     .arg(drawn.right()).arg(drawn.bottom()).arg(window.width()).arg(window.height());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window) || w->objectName().isEmpty()
            || w->objectName().startsWith("qt_") || w->objectName() == "flaeche")
            continue;
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(r))
            found << QString("%1 at %2,%3 %4x%5 outside %6x%7")
                         .arg(w->objectName())
                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                         .arg(window.width()).arg(window.height());
        // The smallest font of the windows, 11 pixels, stays at 8 screen pixels at least.
        const double shown = QFontInfo(w->font()).pixelSize() * factor;
        if (shown < 8.0)
            found << QString("%1 font at %2 pixels").arg(w->objectName()).arg(shown);
    }
    return found;
}

}  // namespace

class tst_small_screens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), int(std::size(screen_sizes)));
    }

    // The factor is 1 wherever the window fits, else the smaller of the two ratios.
    void factor_data()
    {
        QTest::addColumn<QSize>("design");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<double>("factor");
        QTest::newRow("fits") << QSize(1292, 812) << QSize(1600, 1200) << 1.0;
        QTest::newRow("exactly") << QSize(1292, 812) << QSize(1292, 812) << 1.0;
        QTest::newRow("too low") << QSize(1292, 812) << QSize(1366, 698) << 698.0 / 812;
        QTest::newRow("too narrow") << QSize(1292, 812) << QSize(1024, 768) << 1024.0 / 1292;
        QTest::newRow("both, down decides") << QSize(1292, 812) << QSize(1024, 600) << 600.0 / 812;
        QTest::newRow("no room") << QSize(1292, 812) << QSize() << 1.0;
    }
    void factor()
    {
        QFETCH(QSize, design);
        QFETCH(QSize, room);
        QFETCH(double, factor);
        QCOMPARE(verkleinerung(design, room), factor);
    }

    // A decorated window loses its title bar and frame; without a window manager it has the
    // whole room.
    void room_for_a_window()
    {
        QCOMPARE(fensterraum(QSize(1366, 736), false), QSize(1366, 736));
        const QSize decorated = fensterraum(QSize(1366, 736), true);
        QVERIFY(decorated.height() <= 736 - 30 && decorated.width() < 1366);
        QVERIFY(decorated.height() >= 736 - 50 && decorated.width() >= 1366 - 20);
    }

    void every_control_fits_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("window");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QSize>("pixels");
        for (const screen_size& s : screen_sizes) {
            // TNS is the widest window, TNL the highest.
            const double f = std::min({1.0, s.size.width() / 1292.0, s.size.height() / 812.0});
            for (const char* window : {"QMK_LS", "Boxschrift", "TNL", "TNS", "TNP"})
                QTest::addRow("%s %s", s.name, window) << s.name << window << f << s.size;
        }
    }
    void every_control_fits()
    {
        QFETCH(QString, screen);
        QFETCH(QString, window);
        QFETCH(double, factor);
        QFETCH(QSize, pixels);
        working_folder folder;
        folder.write("dateipfad.ina", "x\r\n");
        error_box_recorder boxes;
        programm p;
        vorab_bauen(p);
        QScreen* s = screen_named(screen);
        QVERIFY(s);
        QWidget* w = window_named(p, window);
        p.QMK_LS.setScreen(s);
        w->setScreen(s);

        QRect seen;
        double ratio = 0;
        QStringList found;
        const auto look = [&] {
            seen = w->geometry();
            ratio = w->devicePixelRatioF();
            found = faults(*w, ratio);
        };
        if (auto* dialog = qobject_cast<modul_dialog*>(w)) {
            QTimer::singleShot(0, dialog, [&] {
                if (QTest::qWaitForWindowExposed(dialog))
                    look();
                dialog->reject();
            });
            dialog->modal_zeigen(&p.QMK_LS);
        } else {
            p.QMK_LS.zeigen();
            QVERIFY(QTest::qWaitForWindowExposed(&p.QMK_LS));
            // The first run's panel stands where it is shown.
            QCoreApplication::processEvents();
            look();
        }
        QCOMPARE(found, QStringList());
        QCOMPARE(eingepasst(s), factor);
        // Qt keeps the factor in single precision.
        QVERIFY2(qAbs(ratio - factor) < 1e-4, qPrintable(QString::number(ratio)));
        QCOMPARE(seen, s->availableGeometry());
        // In the screen's own pixels the window covers the room, not a pixel more.
        const QSizeF device = QSizeF(seen.size()) * ratio;
        QVERIFY2(qAbs(device.width() - pixels.width()) <= 1 && qAbs(device.height() - pixels.height()) <= 1,
                 qPrintable(QString("%1x%2").arg(device.width()).arg(device.height())));
        // With room enough, one design pixel is one screen pixel, as ever.
        if (factor == 1.0)
            QCOMPARE(seen.size(), pixels);
    }

    // The typing window's drawing is scaled with its controls: its surface has the screen's
    // pixels, while the window goes on drawing in its design pixels.
    void drawing_is_scaled_too()
    {
        working_folder folder;
        programm p;
        vorab_bauen(p);
        QScreen* s = screen_named("netbook");
        p.TNS.setScreen(s);
        fenster_platzieren(&p.TNS, p.TNS.design_size());
        p.TNS.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.TNS));
        auto* varbox = p.TNS.findChild<canvas_widget*>("varbox");
        QVERIFY(varbox);
        const QImage drawing = varbox->drawing();
        QVERIFY(qAbs(drawing.devicePixelRatio() - eingepasst(s)) < 1e-4);
        QVERIFY(qAbs(drawing.deviceIndependentSize().width() - 449) <= 1);
        QVERIFY(qAbs(drawing.deviceIndependentSize().height() - 400) <= 1);
        QVERIFY(drawing.width() < 449 * 0.75);
        p.TNS.hide();
    }
};

int main(int argc, char* argv[])
{
    use_screens();
    QApplication app(argc, argv);
    {
        // As the program does at its start, before any window is shown.
        working_folder folder;
        programm p;
        bildschirme_einpassen(p.groesstes_fenster());
    }
    tst_small_screens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screens.moc"
