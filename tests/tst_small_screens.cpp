// The windows on screens smaller than their design: each window, moved to a screen of a
// classroom laptop or netbook, comes up covering the room that screen gives it and shows all
// of its controls inside it, legibly; on a large screen it stands exactly as designed.

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/program.h"
#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/test_support.h"
#include "ui/module_dialog.h"
#include "ui/placement.h"

namespace {

// The first screen is where everything starts; the rows move windows to the others.
const QList<QSize> screen_sizes{{1920, 1080}, {1600, 1200}, {1366, 698}, {1024, 768}, {1024, 600}};

QScreen* screen_named(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// What the window shows of a state the user reaches in it, beyond the first look.
enum class stage { first_look, second_step, panels_shown };

struct program {
    working_folder folder;
    error_box_recorder boxes;
    programm wired;

    // Nothing is built before it is shown, as in the program: a control made while its window
    // is scaled must come up at that scale.
    program()
    {
        shared_state& s = *wired.state;
        // Ten exercise lines, so that the typing window draws its whole input area.
        for (int k = 1; k <= 10; ++k)
            s.unveraendert[k] = "Zeile " + std::to_string(k) + " der \334bung";
        s.textzeilen = 10;
    }

    QWidget* window(const QString& name)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{&wired.QMK_LS, &wired.Boxschrift, &wired.TNL, &wired.TNS,
                                                          &wired.TNP})
            if (w->objectName() == name)
                return w;
        return nullptr;
    }

    // Shows the window on the screen as the program shows it and runs `look` once it is up.
    void show_on(QWidget* window, QScreen* screen, stage s, const std::function<void()>& look)
    {
        window->setScreen(screen);
        if (window == &wired.QMK_LS) {
            wired.QMK_LS.zeigen();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            if (s == stage::panels_shown) {
                // As the first run shows the data-folder panel.
                wired.QMK_LS.datpfadpanel_bauen();
                auto* panel = control<QWidget>(*window, "datpfadpanel");
                panel->show();
                place_at(panel, 40, 20);
            }
            look();
            window->hide();
            return;
        }
        auto* dialog = static_cast<modul_dialog*>(window);
        QTimer::singleShot(0, dialog, [&, dialog] {
            QTRY_VERIFY(dialog->isVisible());
            if (s == stage::second_step)
                control<QPushButton>(*dialog, "Button5")->click();  // "weiter"
            if (s == stage::panels_shown) {
                // The name panel and the notice of a full folder, which come up while it is open.
                control<QWidget>(*dialog, "Panel1")->show();
                control<QWidget>(*dialog, "Label18")->show();
            }
            QCoreApplication::processEvents();
            look();
            dialog->reject();
        });
        dialog->modal_zeigen(&wired.QMK_LS);
    }
};

// The window's own controls that a user sees. The window's drawing surface lies behind them
// and may reach beyond the window; what it draws is checked on its own.
QList<QWidget*> shown_controls(QWidget& window)
{
    QList<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || w->objectName().isEmpty() || w->objectName().startsWith("qt_")
            || w->objectName() == "flaeche" || !w->isVisibleTo(&window))
            continue;
        shown << w;
    }
    return shown;
}

QString caption_of(const QWidget* w)
{
    if (auto* button = qobject_cast<const QPushButton*>(w))
        return button->text().remove('&');
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return {};
}

// The drawings' far corners in the window's design: the typing window's input area and the
// protocol record's last line (the working time), which must be seen whole.
QRect drawing_reach(const QString& window)
{
    if (window == "TNS")
        return {170, 410, 576, 321};
    if (window == "TNP")
        return {120, 22 * 31 + 20, 400, 27};
    return {};
}

}  // namespace

class tst_small_screens : public QObject {
    Q_OBJECT
private slots:
    // Every window at every screen size, with what appears while it is used.
    void everything_inside_the_screen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("stage");
        const struct {
            const char* window;
            stage s;
            const char* what;
        } looks[] = {{"QMK_LS", stage::first_look, "main window"},
                     {"QMK_LS", stage::panels_shown, "main window, first run"},
                     {"Boxschrift", stage::first_look, "worksheet, options"},
                     {"Boxschrift", stage::second_step, "worksheet, text"},
                     {"TNL", stage::first_look, "set-up"},
                     {"TNS", stage::first_look, "typing"},
                     {"TNP", stage::first_look, "protocol"},
                     {"TNP", stage::panels_shown, "protocol, name and notice"}};
        for (const QSize& size : screen_sizes.mid(1))
            for (const auto& look : looks) {
                const QString screen = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
                QTest::addRow("%s %s", qPrintable(screen), look.what)
                    << screen << QString(look.window) << int(look.s);
            }
    }
    void everything_inside_the_screen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, window);
        QFETCH(int, stage);
        program p;
        QScreen* target = screen_named(screen);
        QVERIFY(target);
        QWidget* w = p.window(window);
        QStringList outside;
        QRect seen;
        p.show_on(w, target, static_cast<::stage>(stage), [&] {
            seen = w->geometry();
            const QRect room = w->rect();
            for (QWidget* c : shown_controls(*w)) {
                const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
                if (!room.contains(at))
                    outside << QString("%1 at %2,%3 %4x%5").arg(c->objectName()).arg(at.x()).arg(at.y())
                                   .arg(at.width()).arg(at.height());
                const QString caption = caption_of(c);
                if (!caption.isEmpty() && QFontMetrics(c->font()).horizontalAdvance(caption) > c->width())
                    outside << c->objectName() + " cuts its text";
                if (QFontInfo(c->font()).pixelSize() < smallest_font_pixels)
                    outside << c->objectName() + " too small to read";
            }
            if (const QRect reach = drawing_reach(window); !reach.isEmpty()) {
                auto* surface = control<canvas_widget>(*w, "flaeche");
                if (surface->zoom() != scale_of(w))
                    outside << "drawing not zoomed with the window";
                if (!room.contains(surface->to_widget(reach)))
                    outside << "drawing cut";
            }
        });
        QCOMPARE(seen, target->availableGeometry());
        QCOMPARE(outside, QStringList());
    }

    // On a screen at least as large as the design, every control stands where its window's
    // table puts it and every drawing is drawn at its own size.
    void large_screen_keeps_the_design_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"QMK_LS", "Boxschrift", "TNL", "TNS", "TNP"})
            QTest::newRow(name) << QString(name);
    }
    void large_screen_keeps_the_design()
    {
        QFETCH(QString, window);
        program p;
        QWidget* w = p.window(window);
        QStringList moved;
        double scale = 0;
        p.show_on(w, screen_named("1600x1200"), stage::first_look, [&] {
            scale = scale_of(w);
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (c->window() != w || c->objectName().isEmpty())
                    continue;
                const platz d = design_place(c);
                // A label of no width in its table takes the size of its text.
                const bool text_sized = d.width <= 0 && qobject_cast<QLabel*>(c);
                if (text_sized ? c->pos() != QPoint(d.left, d.top) : !sits_at(*c, QRect(d.left, d.top, d.width, d.height)))
                    moved << c->objectName();
                if (auto* surface = qobject_cast<canvas_widget*>(c); surface && surface->zoom() != 1.0)
                    moved << c->objectName() + " zoomed";
            }
        });
        QCOMPARE(scale, 1.0);
        QCOMPARE(moved.join(" "), QString());
    }

    // A window moved to a smaller screen while it is open shrinks to fit it, and grows back on
    // a larger one.
    void scale_follows_the_screen()
    {
        program p;
        TTNL& tnl = p.wired.TNL;
        p.show_on(&tnl, screen_named("1600x1200"), stage::first_look, [&] {
            auto* ende = control<QPushButton>(tnl, "Button1");
            QCOMPARE(ende->geometry(), QRect(936, 568, 140, 45));
            tnl.setScreen(screen_named("1024x600"));
            QTRY_VERIFY(scale_of(&tnl) < 1.0);
            QVERIFY(ende->geometry().bottom() < 600);
            QVERIFY(ende->geometry().right() < 1024);
            tnl.setScreen(screen_named("1600x1200"));
            QTRY_COMPARE(scale_of(&tnl), 1.0);
            QCOMPARE(ende->geometry(), QRect(936, 568, 140, 45));
        });
    }

    // A zoomed surface draws what its handlers draw, scaled: the same operations, the
    // drawing and the caret at the scaled places.
    void surface_zooms_drawing_and_caret_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("as designed") << 1.0;
        QTest::newRow("three quarters") << 0.75;
        QTest::newRow("half") << 0.5;
    }
    void surface_zooms_drawing_and_caret()
    {
        QFETCH(double, zoom);
        canvas_widget canvas;
        canvas.resize(400, 300);
        canvas.setPalette(QPalette(Qt::gray));
        canvas.set_zoom(zoom);
        recording_surface ops;
        canvas.set_recorder(&ops);
        surface& s = canvas.Canvas();
        s.SetMapMode(map_mode::MM_TEXT);
        s.set_pen_width(1);
        s.set_pen_colour(colour::white);
        s.set_brush_colour(colour::white);
        s.Rectangle(40, 40, 200, 120);
        s.CreateCaret(4, 40);
        s.SetCaretPos(300, 200);
        s.ShowCaret();
        canvas.set_recorder(nullptr);

        // The operations are those of the design, whatever the zoom.
        QVERIFY(std::find(ops.operations.begin(), ops.operations.end(), "Rectangle(40,40,200,120)")
                != ops.operations.end());
        const QImage shown = canvas.picture();
        const auto at = [&](double x, double y) { return shown.pixelColor(int(x * zoom), int(y * zoom)); };
        QCOMPARE(at(45, 45), QColor(Qt::white));
        QCOMPARE(at(195, 115), QColor(Qt::white));
        QCOMPARE(at(210, 80), QColor(Qt::gray));
        QCOMPARE(at(120, 130), QColor(Qt::gray));
        // The caret inverts the window colour at its scaled place, and only there.
        QVERIFY(at(301, 220) != QColor(Qt::gray));
        QCOMPARE(at(310, 220), QColor(Qt::gray));
        QCOMPARE(at(301, 250), QColor(Qt::gray));
    }

    // A drawing made before the window was scaled keeps its place at the new scale.
    void surface_keeps_its_drawing_when_the_zoom_changes()
    {
        canvas_widget canvas;
        canvas.resize(400, 300);
        canvas.setPalette(QPalette(Qt::gray));
        surface& s = canvas.Canvas();
        s.SetMapMode(map_mode::MM_TEXT);
        s.set_pen_colour(colour::white);
        s.set_brush_colour(colour::white);
        s.Rectangle(40, 40, 200, 120);
        canvas.set_zoom(0.5);
        const QImage shown = canvas.picture();
        QCOMPARE(shown.pixelColor(30, 30), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(110, 30), QColor(Qt::gray));
        QCOMPARE(shown.pixelColor(30, 70), QColor(Qt::gray));
    }
};

int main(int argc, char* argv[])
{
    use_screens(screen_sizes);
    QApplication app(argc, argv);
    tst_small_screens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screens.moc"
