// The typing window, driven offscreen by key and mouse events as a pupil would use it.

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QFontInfo>
#include <QtTest>
#include <memory>

#include "app/program.h"
#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/test_support.h"
#include "typing/tnp_dialog.h"
#include "typing/tns_window.h"

namespace {

// Snapshot of the protocol dialog taken by the rig's timer while the dialog is up; every field
// keeps its default until the dialog has been seen once.
struct protocol_seen {
    bool shown = false;
    bool maximized = false;
    bool typing_window_blocked = false;
    std::string line_4;
};

// The program's typing window and protocol dialog, as start-up creates them.
struct rig : program_windows {
    // One recorder per canvas, attached in the constructor so that the drawing done when the
    // window is shown is recorded too; tests read the operations back as strings through to_list.
    recording_surface window_ops, ribox_ops, varbox_ops;
    // Reset by assigning {} before a second show, so that one test can check a later protocol on
    // its own.
    protocol_seen protocol;
    // Whenever the protocol dialog comes up, it notes what it sees and closes it as the
    // pupil would; so no test can hang in its modal loop.
    QTimer closer;

    // Lines go into state at index k + 1, so index 1 holds the first line; rig({"Ab "}, {"ab"})
    // gives unveraendert[1] "Ab ", veraendert[1] "ab", textzeilen 1 and veraenderung true. With no
    // changed lines veraenderung stays false and the varbox is hidden, as the layout rows check.
    explicit rig(const QStringList& lines, const QStringList& changed = {})
    {
        for (int k = 0; k < lines.size(); ++k)
            state.unveraendert[k + 1] = to_cp1252(lines[k]);
        for (int k = 0; k < changed.size(); ++k)
            state.veraendert[k + 1] = to_cp1252(changed[k]);
        state.textzeilen = static_cast<std::int32_t>(lines.size());
        state.veraenderung = !changed.isEmpty();
        control<canvas_widget>(tns, "flaeche")->set_recorder(&window_ops);
        control<canvas_widget>(tns, "ribox")->set_recorder(&ribox_ops);
        control<canvas_widget>(tns, "varbox")->set_recorder(&varbox_ops);
        // Polls every 5 ms. Timers keep firing inside the dialog's modal loop, so the lambda runs
        // while the dialog blocks and can close it.
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (!tnp.isVisible())
                return;
            // All four readings are taken before reject, while the dialog is still modal and the
            // typing window's state is unchanged.
            protocol.shown = QApplication::activeModalWidget() == &tnp;
            protocol.maximized = tnp.windowState().testFlag(Qt::WindowMaximized);
            protocol.typing_window_blocked = tns.isVisible();
            protocol.line_4 = state.protokoll[4].str();
            // Rejecting ends the modal loop, so the key event or click that opened the dialog
            // returns and the test goes on.
            tnp.reject();
        });
        closer.start();
    }
    // The recorders are members of rig and are destroyed before the windows of the program_windows
    // base, so the canvases must not keep pointers to them.
    ~rig()
    {
        control<canvas_widget>(tns, "flaeche")->set_recorder(nullptr);
        control<canvas_widget>(tns, "ribox")->set_recorder(nullptr);
        control<canvas_widget>(tns, "varbox")->set_recorder(nullptr);
    }

    // QVERIFY in a helper returns only from this helper. A failure is still recorded, but the
    // calling test goes on.
    void show()
    {
        tns.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tns));
        tns.activateWindow();
        QVERIFY(wait_until_active(&tns));
    }

    // Where keys land: the control that has the focus, else the window.
    QWidget* focus() const
    {
        // focusWidget is null when no widget of the application has the focus, and then the window
        // itself takes the keys.
        QWidget* w = QApplication::focusWidget();
        return w ? w : &tns;
    }

    // Each character goes out as its own event with Key_unknown and the character as text, so only
    // the text reaches the judgement. The focus is looked up again for every character because a
    // click can move it between keys.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Reads marken[1] through marken[uebungszeilen_max] and drops only the trailing empty lines,
    // so a test compares just the lines that have marks; an empty line between two marked lines
    // stays in the list.
    QStringList marks() const
    {
        QStringList list;
        for (int k = 1; k <= uebungszeilen_max; ++k)
            list << from_cp1252(state.marken[k]);
        while (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    }

    // Both buttons are found by object name on every call, never cached.
    QPushButton* ZB() const { return control<QPushButton>(tns, "ZB"); }
    QPushButton* Protbutton() const { return control<QPushButton>(tns, "Protbutton"); }
};

// Counts pixels of one colour in a rectangle of a picture.
int pixels(const QImage& image, const QRect& area, QColor colour)
{
    // The bounds are inclusive and QRect's bottom is top + height - 1, so exactly width × height
    // pixels are tested. Colours must match exactly; anti-aliased shades are not counted.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

// Exact RGB values that the drawing must produce for a right key, a wrong key and the model text.
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);

// The cell of the character typed at position s of line z, and the hint cell under it.
QRect typed_cell(int s, int z) { return {13 * s + 220, 30 * z + 392, 13, 26}; }
QRect hint_cell(int s, int z, int chars) { return {13 * s + 220, 30 * z + 422, 13 * chars, 26}; }

// The regions that the typing window and its controls paint, by control name (the window
// itself as "TNS"), in the window's coordinates.
struct paint_log : QObject {
    // The filter sits on the application, so it sees paint events of every widget, not just the
    // window. It is removed again when the log goes out of scope, which limits logging to the
    // block under test.
    explicit paint_log(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~paint_log() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Always returns false, so the widgets still paint normally.
        if (event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        // Each paint region is moved by the widget's offset inside the window and added under the
        // widget's object name. All regions therefore share window coordinates and can be compared
        // with child geometries such as ZB()->geometry().
        if (widget == &window_ || window_.isAncestorOf(widget))
            painted[widget->objectName()] +=
                static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(&window_, QPoint(0, 0)));
        return false;
    }
    QMap<QString, QRegion> painted;

private:
    QWidget& window_;
};

}  // namespace

// QTest::qExec runs each private slot as a test; a slot ending in _data supplies the rows for the
// slot of the same name.
class tst_tns : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        // With changes the two boxes sit side by side, the ribox 7 pixels right of the 449-wide
        // varbox (456 = 449 + 7). Without changes the varbox is hidden and the ribox moves to x
        // 220.
        QTest::newRow("varbox with changes") << true << "varbox" << QRect(0, 0, 449, 400) << true;
        QTest::newRow("ribox with changes") << true << "ribox" << QRect(456, 0, 449, 400) << true;
        QTest::newRow("varbox without changes") << false << "varbox" << QRect(0, 0, 449, 400) << false;
        QTest::newRow("ribox without changes") << false << "ribox" << QRect(220, 0, 449, 400) << true;
        QTest::newRow("Protbutton") << false << "Protbutton" << QRect(970, 410, 200, 45) << true;
        QTest::newRow("ZB") << false << "ZB" << QRect(970, 489, 200, 45) << true;
    }
    void layout()
    {
        QFETCH(bool, changed);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        // A changed line is given only for rows that want changes, because the rig sets
        // veraenderung from whether that list is non-empty.
        rig r({"Ab "}, changed ? QStringList{"ab"} : QStringList{});
        r.show();
        auto* w = find_control(r.tns, name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(w->isVisible(), visible);
    }

    void window_frame()
    {
        rig r({"Ab "});
        r.show();
        QCOMPARE(r.tns.windowTitle(), QString("TNS"));
        QVERIFY(r.tns.windowState().testFlag(Qt::WindowMaximized));
        // The drawing surface covers the whole client area, and the buttons and boxes lie on top
        // of it.
        QCOMPARE(control<canvas_widget>(r.tns, "flaeche")->geometry(), r.tns.rect());
        QCOMPARE(r.ZB()->text(), QString("Text zeigen"));
        QCOMPARE(r.Protbutton()->text(), QString("Ende / Protokoll"));
        // Tab goes from "Text zeigen" to the end button.
        QCOMPARE(r.ZB()->nextInFocusChain(), r.Protbutton());
        // "Text zeigen" starts disabled and is first enabled after a right key, as
        // right_and_wrong_keys_on_screen shows.
        QVERIFY(!r.ZB()->isEnabled());
        QVERIFY(r.Protbutton()->isEnabled());
        // The button font: Arial (Liberation Sans) with a character height of 19 pixels.
        QCOMPARE(QFontInfo(r.ZB()->font()).pixelSize(), 19);
        QCOMPARE(QFontInfo(r.ZB()->font()).family(), QString("Liberation Sans"));
        // Around the controls the window shows the button face.
        const QImage shown = r.tns.grab().toImage();
        // (5,600) lies left of the input rectangle, and (300,500) lies inside
        // Rectangle(170,410,745,730) drawn at setup.
        QCOMPARE(shown.pixelColor(5, 600), r.tns.palette().color(QPalette::Button));
        QCOMPARE(shown.pixelColor(300, 500), QColor(Qt::white));  // input area
    }

    void setup_draws_models_and_input_area()
    {
        rig r({"Der Hut ", "Ja "}, {"derhut", "ja"});
        r.show();
        // Model lines are 38 pixels apart: the first line at y 13, the second ("Ja ") at y 51.
        QVERIFY(to_list(r.varbox_ops.operations).contains("TextOut(20,13,derhut)"));
        QVERIFY(to_list(r.ribox_ops.operations).contains("TextOut(20,51,Ja )"));
        QVERIFY(to_list(r.window_ops.operations).contains("Rectangle(170,410,745,730)"));
        QCOMPARE(to_list(r.window_ops.operations).filter("SetCaretPos"), QStringList{"SetCaretPos(235,442)"});
        // Here 9 and the 2 for "xy " in every_show_starts_afresh both match counting each line
        // without its closing blank: "Der Hut" 7 + "Ja" 2.
        QCOMPARE(r.state.soll, 9);
        // The model is black on white in both boxes.
        QVERIFY(pixels(control<canvas_widget>(r.tns, "ribox")->picture(), QRect(20, 13, 13 * 8, 24), black) > 20);
        QVERIFY(pixels(control<canvas_widget>(r.tns, "varbox")->picture(), QRect(20, 13, 13 * 6, 24), black) > 20);
    }

    void ein_hut_to_the_protocol()
    {
        error_box_recorder errors;
        rig r({"Ein Hut "});
        r.show();
        // Trace: E, i, n and the blank each give "."; "h" for "H" gives "<"; the following right
        // "H" adds no mark; u and t give "."; the end adds "#". That is 7 right keys, 6 of them at
        // the first try, and 1 wrong one, which is also counted under grossklein.
        r.type("Ein hHut");
        QVERIFY(r.protocol.shown);
        QVERIFY(r.protocol.maximized);
        QVERIFY(r.protocol.typing_window_blocked);
        // In this test and in escape_ends_early the fourth protocol line equals the marks of the
        // first line.
        QCOMPARE(from_cp1252(r.protocol.line_4), QString("....<..#"));
        QVERIFY(!r.tns.isVisible());
        QCOMPARE(r.tns.result(), int(QDialog::Accepted));
        const shared_state& s = r.state;
        QCOMPARE((QList<int>{s.richtig, s.sofort, s.falsch, s.grossklein, s.zeigen}), (QList<int>{7, 6, 1, 1, 0}));
        QVERIFY(to_list(r.window_ops.operations).contains(QStringLiteral("TextOut(285,452,gro\u00DF!)")));
    }

    void right_and_wrong_keys_on_screen()
    {
        rig r({"Ein Hut ", "Da "});
        r.show();
        r.type("E");
        QImage shown = control<canvas_widget>(r.tns, "flaeche")->picture();
        QVERIFY(pixels(shown, typed_cell(1, 1), green) > 10);
        QCOMPARE(pixels(shown, typed_cell(1, 1), red), 0);
        // The model vanished after the right key.
        QCOMPARE(pixels(control<canvas_widget>(r.tns, "ribox")->picture(), QRect(10, 10, 390, 390), black), 0);
        QVERIFY(r.ZB()->isEnabled());

        r.type("x");
        shown = control<canvas_widget>(r.tns, "flaeche")->picture();
        QVERIFY(pixels(shown, typed_cell(2, 1), red) > 10);
        // The hint "!" is drawn under the wrong key's own position, 30 pixels below the typed
        // cell.
        QVERIFY(pixels(shown, hint_cell(2, 1, 1), red) > 5);  // "!"
        // The model is back, with the "!" under position 2.
        const QImage model = control<canvas_widget>(r.tns, "ribox")->picture();
        QVERIFY(pixels(model, QRect(20, 13, 13 * 8, 24), black) > 20);
        // Under the model line at y 13 the "!" stands 20 pixels lower, at x 13·2 + 6 for position
        // 2.
        QVERIFY(pixels(model, QRect(13 * 2 + 6, 33, 13, 24), black) > 5);
        QVERIFY(!r.ZB()->isEnabled());

        // The right key over the red one: green, the hint erased.
        r.type("i");
        shown = control<canvas_widget>(r.tns, "flaeche")->picture();
        QVERIFY(pixels(shown, typed_cell(2, 1), green) > 10);
        QCOMPARE(pixels(shown, typed_cell(2, 1), red), 0);
        QCOMPARE(pixels(shown, hint_cell(2, 1, 6), red), 0);
        // The right key after a wrong one adds no mark, so position 2 keeps its "!".
        QCOMPARE(r.marks(), QStringList{".!"});
        // A repaint of the whole window (after it was covered) shows the same drawing.
        const QImage repainted = r.tns.grab().toImage();
        QVERIFY(pixels(repainted, typed_cell(1, 1), green) > 10);
        QVERIFY(pixels(repainted, typed_cell(2, 1), green) > 10);
    }

    void caret_under_the_next_position()
    {
        rig r({"Ein Hut ", "Da "});
        r.show();
        r.type("Ein Hut");
        QCOMPARE(to_list(r.window_ops.operations).filter("SetCaretPos").last(), QString("SetCaretPos(235,472)"));
        // The caret bar inverts the white input area under the next cell.
        const QImage shown = control<canvas_widget>(r.tns, "flaeche")->picture();
        // 26 is the whole 13 × 2 bar, so every pixel of it must be inverted.
        QCOMPARE(pixels(shown, QRect(235, 472, 13, 2), black), 26);
    }

    void typed_keys_never_press_a_button_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("marks");
        // The line is "abc " and "b" is expected after "a": a blank or Backspace is judged wrong
        // ("!"), while Enter adds no mark.
        QTest::newRow("blank on Protbutton") << "Protbutton" << int(Qt::Key_Space) << QStringList{".!"};
        QTest::newRow("Enter on Protbutton") << "Protbutton" << int(Qt::Key_Return) << QStringList{"."};
        QTest::newRow("blank on ZB") << "ZB" << int(Qt::Key_Space) << QStringList{".!"};
        QTest::newRow("Enter on ZB") << "ZB" << int(Qt::Key_Return) << QStringList{"."};
        QTest::newRow("Backspace on Protbutton") << "Protbutton" << int(Qt::Key_Backspace) << QStringList{".!"};
    }
    void typed_keys_never_press_a_button()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QStringList, marks);
        rig r({"abc "});
        r.show();
        r.type("a");
        auto* b = control<QPushButton>(r.tns, button);
        // The button is given the focus on purpose, so the key goes to it and would press it if
        // the window did not take it.
        b->setFocus();
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(r.marks(), marks);
        QCOMPARE(r.state.zeigen, 0);
        QVERIFY(r.tns.isVisible());
        QVERIFY(!r.protocol.shown);
    }

    void blank_first_key_leaves_the_model()
    {
        rig r({"abc "});
        r.show();
        // Clearing the recorders drops the setup drawing, so any operation left afterwards came
        // from the two keys.
        r.window_ops.clear();
        r.ribox_ops.clear();
        QTest::keyClick(r.focus(), Qt::Key_Space);
        QTest::keyClick(r.focus(), Qt::Key_Return);
        // A blank or Enter as the very first key draws nothing at all, while a blank after "a"
        // counts as wrong in typed_keys_never_press_a_button.
        QVERIFY(r.window_ops.operations.empty());
        QVERIFY(r.ribox_ops.operations.empty());
        QVERIFY(pixels(control<canvas_widget>(r.tns, "ribox")->picture(), QRect(20, 13, 13 * 3, 24), black) > 10);
    }

    void text_zeigen_by_mouse()
    {
        rig r({"abcd "});
        r.show();
        r.type("a");
        QVERIFY(r.ZB()->isEnabled());
        QTest::mouseClick(r.ZB(), Qt::LeftButton);
        // Clicking the button puts "z" at the next position, the one the pupil has not typed yet.
        QCOMPARE(r.marks(), QStringList{".z"});
        QCOMPARE(r.state.zeigen, 1);
        QVERIFY(!r.ZB()->isEnabled());
        QVERIFY(pixels(control<canvas_widget>(r.tns, "ribox")->picture(), QRect(20, 13, 13 * 3, 24), black) > 10);
        // Typed characters keep going to the judgement, wherever the focus went.
        r.type("xbc");
        QCOMPARE(r.state.richtig, 3);
        QCOMPARE(r.state.falsch, 0);
        QCOMPARE(r.marks(), QStringList{".z."});
        QVERIFY(!r.protocol.shown);
    }

    void escape_ends_early()
    {
        rig r({"abc ", "def ", "ghi "});
        r.show();
        r.type("abcdX");
        QTest::keyClick(r.focus(), Qt::Key_Escape);
        QVERIFY(r.protocol.shown);
        QCOMPARE(r.marks(), (QStringList{"...", ".!#"}));
        QCOMPARE(from_cp1252(r.protocol.line_4), QString("..."));
        QVERIFY(!r.tns.isVisible());
    }

    void end_button_by_mouse()
    {
        rig r({"abc "});
        r.show();
        r.type("a");
        QTest::mouseClick(r.Protbutton(), Qt::LeftButton);
        QVERIFY(r.protocol.shown);
        QCOMPARE(r.marks(), QStringList{".#"});
        QVERIFY(!r.tns.isVisible());
    }

    void no_lines_end_at_the_first_key()
    {
        rig r({});
        r.show();
        r.type("x");
        QVERIFY(r.protocol.shown);
        // With no lines the first key is judged wrong and then ends the exercise at once.
        QCOMPARE(r.marks(), QStringList{"!#"});
    }

    void characters_arrive_as_single_bytes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("drawn");  // the last typed character as drawn
        QTest::newRow("umlauts and sharp s")
            << QStringLiteral("\u00E4\u00F6\u00FC\u00DF\u00C4x ") << QStringLiteral("\u00E4\u00F6\u00FC\u00DF\u00C4")
            << QStringList{"....."} << QStringLiteral("\u00C4");
        QTest::newRow("euro sign") << QStringLiteral("\u20AC5 ") << QStringLiteral("\u20AC") << QStringList{"."}
                                   << QStringLiteral("\u20AC");
        QTest::newRow("small umlaut for capital") << QStringLiteral("\u00D6l ") << QStringLiteral("\u00F6")
                                                  << QStringList{"<"} << QStringLiteral("\u00F6");
        // A character outside the code page is drawn as "?" and still judged wrong, even where "?"
        // is the expected character.
        QTest::newRow("outside the code page") << "ab " << QStringLiteral("\u4E2D") << QStringList{"!"} << "?";
        QTest::newRow("outside the code page where ? is expected")
            << "?b " << QStringLiteral("\u4E2D") << QStringList{"!"} << "?";
    }
    void characters_arrive_as_single_bytes()
    {
        QFETCH(QString, line);
        QFETCH(QString, keys);
        QFETCH(QStringList, marks);
        QFETCH(QString, drawn);
        rig r({line, "z "});
        r.show();
        r.type(keys);
        QCOMPARE(r.marks(), marks);
        const QStringList texts = to_list(r.window_ops.operations).filter(QRegularExpression("^TextOut\\(\\d+,422,"));
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.last(), QString("TextOut(%1,422,%2)").arg(13 * keys.size() + 220).arg(drawn));
    }

    void several_characters_in_one_key_event()
    {
        rig r({"ab ", "c "});
        r.show();
        // A dead key followed by a letter it cannot combine with delivers both at once; the
        // end comes after "c", and nothing after it is judged.
        QTest::sendKeyEvent(QTest::Click, r.focus(), Qt::Key_unknown, QString("abcx"), Qt::NoModifier);
        QVERIFY(r.protocol.shown);
        QCOMPARE(r.marks(), (QStringList{"..", ".#"}));
        QCOMPARE(r.state.falsch, 0);
    }

    void alt_letters_and_tab_type_nothing()
    {
        rig r({"abc "});
        r.show();
        QTest::keyClick(r.focus(), Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(r.focus(), Qt::Key_Tab);
        QTest::keyClick(r.focus(), Qt::Key_F5);
        QTest::keyClick(r.focus(), Qt::Key_Shift);
        QVERIFY(r.marks().isEmpty());
        // None of these keys moves the column, and the "a" typed afterwards still gets the first
        // mark.
        QCOMPARE(r.state.spalte, 0);
        QVERIFY(r.tns.isVisible());
        QVERIFY(!r.protocol.shown);
        r.type("a");
        QCOMPARE(r.marks(), QStringList{"."});
    }

    // Keys that give the judgement a character, and those that give none although Qt names
    // some of them with a text (X11 gives Delete the text 0x7F).
    void keys_and_their_characters_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marks");  // after the key and then a right "a"
        QTest::addColumn<int>("falsch");
        // Delete is tried with and without X11's 0x7F text; in both cases it must give no
        // character.
        QTest::newRow("Delete, as X11 names it") << int(Qt::Key_Delete) << QString(QChar(0x7F)) << ".#" << 0;
        QTest::newRow("Delete, without text") << int(Qt::Key_Delete) << QString() << ".#" << 0;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << QString() << ".#" << 0;
        QTest::newRow("arrow left") << int(Qt::Key_Left) << QString() << ".#" << 0;
        QTest::newRow("Home") << int(Qt::Key_Home) << QString() << ".#" << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << QString() << ".#" << 0;
        QTest::newRow("F1") << int(Qt::Key_F1) << QString() << ".#" << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return) << QString("\r") << ".#" << 0;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QString("\b") << "!#" << 1;
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << QString(QChar(2)) << "!#" << 1;
    }
    void keys_and_their_characters()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, marks);
        QFETCH(int, falsch);
        rig r({"ab "});
        r.show();
        // Only the Ctrl+B row needs a modifier; every other key is sent as it is.
        const Qt::KeyboardModifiers mods = text == QString(QChar(2)) ? Qt::ControlModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, r.focus(), Qt::Key(key), text, mods);
        r.type("a");
        QTest::keyClick(r.focus(), Qt::Key_Escape);
        QCOMPARE(r.marks(), QStringList{marks});
        QCOMPARE(r.state.falsch, falsch);
        // sofort counts the single right "a" only when no wrong key came before it at that
        // position.
        QCOMPARE(r.state.sofort, falsch == 0 ? 1 : 0);
        QVERIFY(r.protocol.shown);
    }

    // A key repaints the cells it changes (the typed character, the hint row, the caret's old
    // and new place), the model box only when the model appears or vanishes, "Text zeigen"
    // only when it is enabled or disabled, and nothing else of the window.
    void key_repaints_only_what_it_changes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("repainted");
        QTest::newRow("first key clears the model") << "" << "E" << 1 << QStringList{"ZB", "flaeche", "ribox"};
        QTest::newRow("right key after a right key") << "E" << "i" << 2 << QStringList{"flaeche"};
        QTest::newRow("wrong key draws the model") << "E" << "x" << 2 << QStringList{"ZB", "flaeche", "ribox"};
        QTest::newRow("wrong key after a wrong key") << "Ex" << "y" << 2 << QStringList{"flaeche", "ribox"};
        QTest::newRow("right key after a wrong key") << "Ex" << "i" << 2 << QStringList{"ZB", "flaeche", "ribox"};
        QTest::newRow("blank ends a word") << "Ein" << " " << 4 << QStringList{"flaeche"};
    }
    void key_repaints_only_what_it_changes()
    {
        QFETCH(QString, before);
        QFETCH(QString, key);
        QFETCH(int, position);
        QFETCH(QStringList, repainted);
        rig r({"Ein Hut ", "Da "}, {"ein hut", "da"});
        r.show();
        // The waits before and after the key let pending paints finish. The log then holds only
        // the paints caused by this one key.
        r.type(before);
        QTest::qWait(20);
        paint_log log(r.tns);
        r.type(key);
        QTest::qWait(20);

        QStringList names = log.painted.keys();
        names.sort();
        QCOMPARE(names, repainted);
        // Each update reaches a pixel beyond what was drawn.
        const auto grown = [](QRect rect) { return rect.adjusted(-1, -1, 1, 1); };
        QRegion cells;
        // Typed characters advance 14 pixels in a cell 28 high.
        cells += grown(QRect(typed_cell(position, 1).topLeft(), QSize(14, 28)));
        cells += grown(QRect(hint_cell(position, 1, 6).topLeft(), QSize(6 * 14, 28)));
        // The caret bar at its old column and its new column. For position 2 these are x 248 and x
        // 261, both at y 442.
        for (int column : {position - 1, position})
            cells += grown(QRect(13 * column + 235, 30 + 412, 13, 2));
        // Under a button that is repainted, the surface behind it shows through.
        if (repainted.contains("ZB"))
            cells += r.ZB()->geometry();
        QCOMPARE(log.painted["flaeche"].subtracted(cells), QRegion());
        const QRect ribox = control<canvas_widget>(r.tns, "ribox")->geometry();
        // The model background is 390 wide, 10 pixels inside the ribox, and lies between y 10 and
        // y 450, clipped to the ribox. Paints of the ribox must stay inside it.
        const QRect model_box = grown(QRect(ribox.x() + 10, 10, 390, 440)).intersected(ribox);
        QCOMPARE(log.painted["ribox"].subtracted(model_box), QRegion());
        if (repainted.contains("ZB"))
            QCOMPARE(log.painted["ZB"].subtracted(r.ZB()->geometry()), QRegion());
    }

    void every_show_starts_afresh()
    {
        rig r({"Ein sehr langer Satz mit vielen Worten. ", "de "}, {"EIN", "DE"});
        r.show();
        // The long model line runs past the box background to the box's edge.
        QVERIFY(pixels(control<canvas_widget>(r.tns, "ribox")->picture(), QRect(400, 13, 49, 24), black) > 10);
        r.type("EiX");
        QTest::keyClick(r.focus(), Qt::Key_Escape);
        QVERIFY(!r.tns.isVisible());

        // The next exercise has no changes and one line.
        r.state.unveraendert[2].clear();
        r.state.veraendert[2].clear();
        r.state.unveraendert[1] = "xy ";
        r.state.textzeilen = 1;
        r.state.veraenderung = false;
        r.protocol = {};
        r.show();
        QVERIFY(r.marks().isEmpty());
        QCOMPARE(r.state.richtig, 0);
        QCOMPARE(r.state.falsch, 0);
        // A fresh show recomputes the count: "xy " gives 2.
        QCOMPARE(r.state.soll, 2);
        QVERIFY(!r.ZB()->isEnabled());
        QVERIFY(!control<canvas_widget>(r.tns, "varbox")->isVisible());
        // Without changes the ribox moves back to x 220, as in the layout rows.
        QCOMPARE(control<canvas_widget>(r.tns, "ribox")->x(), 220);
        // The earlier typed characters are gone from the input area.
        QCOMPARE(pixels(control<canvas_widget>(r.tns, "flaeche")->picture(), QRect(230, 420, 60, 60), red), 0);
        QCOMPARE(pixels(control<canvas_widget>(r.tns, "flaeche")->picture(), QRect(230, 420, 60, 60), green), 0);
        QCOMPARE(pixels(control<canvas_widget>(r.tns, "ribox")->picture(), QRect(400, 13, 49, 24), black), 0);
        r.type("xy");
        QVERIFY(r.protocol.shown);
        // Both characters right and the end of the last line adds "#", so the exercise ends
        // without Escape.
        QCOMPARE(r.marks(), QStringList{"..#"});
    }
};

int main(int argc, char* argv[])
{
    // Called before QApplication is constructed.
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_tns test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tns.moc"
