// The protocol dialog driven like a teacher and a pupil would: the record on screen, the
// three choices, the name box with its filter, "fertig" and Enter, the full folder, Esc,
// and the output to file and printer.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "tests/fixed_clock.h"
#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "typing/protocol_storage.h"
#include "typing/tnp_dialog.h"

namespace {


// One dialog with everything around it that a run needs: a record at the end of an
// exercise, a data folder in a fresh working folder, a recording printer, the beep counted.
// The dialog stands alone rather than among the program's windows: its state is finished
// before the dialog exists, and its drawing is recorded from the start.
struct rig {
    // Each rig has its own working folder, and every path the tests check is relative to
    // folder.path(), so files left by one test never change the numbering or fullness that another
    // test sees.
    working_folder folder;
    // The clock is fixed so the time and date on the stored and printed protocol match the fixture
    // text exactly; members are built in declaration order, so the clock exists before
    // scoped_clock installs it.
    fixed_clock clock{time_of_day(10, 3, 7), "16.12.2026"};
    scoped_clock clock_in_use{clock};
    // The dialog is built from *state, and tests change the record through this same object, even
    // by assigning a whole new shared_state to it, as second_protocol_on_a_bare_surface does.
    std::unique_ptr<shared_state> state = std::make_unique<shared_state>();
    recording_printer printer;
    // Installed for the rig's lifetime like the clock; tests set printer.fail_begin to make
    // printing fail and read printer.documents and printer.page to check what was printed.
    scoped_printer printer_in_use{printer};
    // Receives every drawing call of the dialog's canvas as a text entry in operations, which
    // tests compare against protokoll_zeigen and scan for beeps.
    recording_surface screen;
    // Collects the texts of error boxes the dialog raises, so a failed print or write can be
    // checked without a box blocking the run.
    error_box_recorder boxes;
    std::unique_ptr<TTNP> tnp;

    rig()
    {
        // The record must be complete before the dialog is built; this one is the record whose
        // stored file equals the protocol/anna_01.txt fixture.
        anna_01_finished(*state);

        tnp = std::make_unique<TTNP>(*state);
        // Must come before the lookup below, which needs the named canvas control to exist.
        build_controls_ahead(*tnp);
        // Attached before the first show(), so the drawing done on activation already lands in
        // screen.operations.
        control<canvas_widget>(*tnp, "flaeche")->set_recorder(&screen);
    }
    ~rig()
    {
        // Destroys the dialog in the destructor body, before any member goes, while the screen it
        // records into and the installed printer and clock still exist.
        tnp.reset();
    }

    // The dialog's beeps, as its surface was asked for them.
    int beeps() const { return int(std::count(screen.operations.begin(), screen.operations.end(), "Beep()")); }

    void show()
    {
        // On failure QVERIFY returns only from this helper, so the test is already marked failed
        // but its own body goes on.
        tnp->show();
        QApplication::setActiveWindow(tnp.get());
        QVERIFY(wait_until_active(tnp.get()));
    }
    QPushButton* button(const char* name) const { return control<QPushButton>(*tnp, name); }
    QLineEdit* name_box() const { return control<QLineEdit>(*tnp, "n_ohne"); }
    QWidget* panel() const { return control<QWidget>(*tnp, "Panel1"); }
    QLabel* notice() const { return control<QLabel>(*tnp, "Label18"); }

    // The click lands on a disabled button too, which Qt then ignores; choices() relies on that.
    void choose(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // A button's access key: Qt presses the button with a short animation, as Windows does.
    void access_key(QWidget* target, Qt::Key key)
    {
        QTest::keyClick(target, key, Qt::AltModifier);
        // The wait lets the delayed press finish, so its effect is visible when the caller checks.
        QTest::qWait(250);
    }
    // Typed characters as a keyboard delivers them, also those beyond ASCII.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            // ASCII characters go through keyClick, which derives key and text from the character
            // itself.
            if (c.unicode() < 0x80) {
                QTest::keyClick(name_box(), c.toLatin1());
                continue;
            }
            // Latin-1 letters use their uppercase code point as key, which is how Qt numbers those
            // keys: 'ü' (0xFC) becomes 'Ü' (0xDC), Qt::Key_Udiaeresis; characters above 0xFF get
            // Key_unknown and arrive only through the event text.
            const Qt::Key key = c.unicode() <= 0xFF ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            // Press and release are sent separately, each with the character as text, so the box
            // receives it as typed input.
            QTest::sendKeyEvent(QTest::Press, name_box(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, name_box(), key, QString(c), Qt::NoModifier);
        }
    }
    // A choice, a name and Enter: "fertig" as a pupil presses it.
    void choose_and_confirm(const char* choice, const QString& name)
    {
        choose(choice);
        type(name);
        QTest::keyClick(name_box(), Qt::Key_Return);
    }
    void fill_folder(const QString& name)
    {
        // Writes 01.txt to 99.txt, each containing "x"; the number is padded to two digits, so 7
        // gives "07". After this, no two-digit number is free.
        for (int n = 1; n <= 99; ++n)
            folder.write(QString("daten/TippNachProt/%1/%2.txt").arg(name).arg(n, 2, 10, QChar('0')), "x");
    }
    QStringList files(const QString& name) const
    {
        // Lists files and subfolders alike, so a stray folder also shows up; QDir's default
        // sorting by name gives the order the comparisons expect, such as 01, 02, 03.
        return QDir(folder.path() + "/daten/TippNachProt/" + name).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

}  // namespace

// Each slot builds its own rig, so no dialog, record or folder carries over from one test to the
// next; the clipboard is the only shared thing they touch.
class tst_tnp : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        rig r;
        // One expected control: its object name, its geometry and, for buttons and labels, its
        // text with any '&' access marker.
        struct expected_control {
            const char* name;
            QRect where;
            QString text;
        };
        const QList<expected_control> controls{
            {"Panel1", {600, 96, 263, 97}, {}},
            {"Label1", {24, 16, 214, 22}, "Tippe Deinen Namen ein:"},
            {"n_ohne", {24, 53, 137, 30}, {}},
            {"Button8", {176, 53, 73, 33}, "fertig"},
            {"Button6", {600, 214, 200, 45}, "speichern &und drucken"},
            {"Button2", {600, 293, 200, 45}, "nur &drucken"},
            {"Button5", {600, 372, 200, 45}, "nur &speichern"},
            {"Button7", {600, 451, 200, 45}, "in den &Papierkorb"},
            {"Label18", {540, 512, 326, 24}, QString::fromUtf8(" Der ben\u00f6tigte Protokoll-Ordner ist voll. ")},
        };
        r.show();
        for (const expected_control& c : controls) {
            QWidget* w = find_control(*r.tnp, c.name);
            QVERIFY2(w, c.name);
            // The actual geometry goes into the failure message, so a mismatch shows where the
            // control really is.
            QVERIFY2(sits_at(*w, c.where), qPrintable(QDebug::toString(w->geometry())));
            // Text is compared only for buttons and labels; the panel and the name box carry an
            // empty text that is not checked.
            if (auto* b = qobject_cast<QPushButton*>(w))
                QCOMPARE(b->text(), c.text);
            if (auto* l = qobject_cast<QLabel*>(w))
                QCOMPARE(l->text(), c.text);
        }
        QCOMPARE(r.tnp->windowTitle(), QString("TNP"));
        QVERIFY(r.tnp->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(r.button("Button8")->font().bold());
        // Tab order: name panel, then the four buttons.
        QCOMPARE(r.name_box()->nextInFocusChain(), static_cast<QWidget*>(r.button("Button8")));
        QWidget* w = r.button("Button6");
        // Starting at Button6, each next focus step must reach the next choice in this order and
        // end at the waste bin.
        for (const char* next : {"Button2", "Button5", "Button7"}) {
            w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), QString(next));
        }
    }

    // A short protocol after a long one shows, right of the display rectangle too, exactly
    // what it shows in a freshly started program: nothing of the first is left.
    void second_protocol_on_a_bare_surface()
    {
        // Everything right of x 750, over the full canvas height of 951, which is where a long
        // protocol's text can run past the display area.
        const QRect right_of_display(751, 0, 369, 951);
        const auto short_record = [](shared_state& s) {
            // Assigning a fresh shared_state clears whatever the long record left in the same
            // object, so any difference can come only from the surface.
            s = shared_state{};
            s.datpfad = "daten\\";
            s.startzeit = time_of_day(10, 0, 0);
            ein_hut_finished(s);
            // Ends the record as the long one is ended below, so both are drawn from a completed
            // protocol.
            protokoll_abschluss(s);
        };
        QImage fresh;
        {
            rig r;
            short_record(*r.state);
            r.show();
            fresh = control<canvas_widget>(*r.tnp, "flaeche")->drawing().copy(right_of_display);
        }
        rig r;
        // The long one: a model line of 68 characters and counts of two digits.
        r.state->unveraendert[1] = std::string(67, 'x') + " ";
        r.state->soll = 67;
        protokoll_abschluss(*r.state);
        r.show();
        QImage first_protocol = control<canvas_widget>(*r.tnp, "flaeche")->drawing().copy(right_of_display);
        // Without this check the final comparison could pass only because neither protocol draws
        // into that strip.
        QVERIFY(first_protocol != fresh);  // the first protocol does reach there
        // The same dialog object is hidden and shown again, so whatever its canvas keeps between
        // showings is what the final comparison sees.
        r.tnp->reject();
        short_record(*r.state);
        r.show();
        QCOMPARE(control<canvas_widget>(*r.tnp, "flaeche")->drawing().copy(right_of_display), fresh);
    }

    void activation_shows_the_record()
    {
        rig r;
        r.show();
        // Before any choice, the name panel and the full-folder notice are hidden, every choice is
        // enabled, "fertig" is not, and the first choice has focus.
        QVERIFY(!r.panel()->isVisible());
        QVERIFY(!r.notice()->isVisible());
        for (const char* b : {"Button6", "Button2", "Button5", "Button7"})
            QVERIFY2(r.button(b)->isEnabled(), b);
        QVERIFY(!r.button("Button8")->isEnabled());
        QVERIFY(r.button("Button6")->hasFocus());
        QVERIFY(!r.state->protdrucken);
        QVERIFY(!r.state->protspeichern);
        QVERIFY(r.state->schuelername.empty());
        // The evaluation ran before drawing: lines 24 to 30 are on screen.
        QCOMPARE(r.state->protokoll[27].str(), std::string("sofort richtige Eingaben:      ( . )  7"));
        recording_surface expected;
        // The dialog must draw, call for call, what protokoll_zeigen draws on an empty surface;
        // any extra or missing call fails the comparison.
        protokoll_zeigen(*r.state, expected);
        QCOMPARE(to_list(r.screen.operations), to_list(expected.operations));
        // The eleventh call is the name line, still with dots since no name has been typed yet.
        QCOMPARE(r.screen.operations.at(10), std::string("TextOut(120,42,Name: .......)"));

        // What the pupil sees: the white display, dark text on it, the button face beside it.
        const QImage shown = control<canvas_widget>(*r.tnp, "flaeche")->picture();
        QCOMPARE(QColor(shown.pixel(15, 15)), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(5, 5)), r.tnp->palette().color(QPalette::Button));
        QCOMPARE(QColor(shown.pixel(745, 945)), QColor(Qt::white));  // the whole display area
        QCOMPARE(QColor(shown.pixel(760, 15)), r.tnp->palette().color(QPalette::Button));
        // Counts pixels with gray below 100 in a 180 by 24 block (4320 pixels) starting at the
        // name line's text origin 120,42; more than 50 means real text was rendered, not just a
        // blank display.
        int dark = 0;
        for (int y = 42; y < 66; ++y)
            for (int x = 120; x < 300; ++x)
                dark += qGray(shown.pixel(x, y)) < 100;
        QVERIFY(dark > 50);
        // The date at the end of line 2 runs on under the buttons, beyond the display area.
        int date = 0;
        // Same count over 120 by 24 pixels right of x 880, beyond the white display area whose
        // edge is checked above.
        for (int y = 64; y < 88; ++y)
            for (int x = 880; x < 1000; ++x)
                date += qGray(shown.pixel(x, y)) < 100;
        QVERIFY(date > 20);
        // Screenshots are saved only when the variable is set, into the folder it names.
        if (qEnvironmentVariableIsSet("ZORBEL_SCREENSHOTS"))
            r.tnp->grab().save(qEnvironmentVariable("ZORBEL_SCREENSHOTS") + "/tnp_choosing.png");
    }

    void choices_data()
    {
        // button is the object name; by_key presses its Alt access letter instead of clicking;
        // print and store are the expected flags.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("by_key");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("store");
        QTest::newRow("store and print, mouse") << "Button6" << false << true << true;
        QTest::newRow("print only, mouse") << "Button2" << false << true << false;
        QTest::newRow("store only, mouse") << "Button5" << false << false << true;
        QTest::newRow("store and print, Alt+U") << "Button6" << true << true << true;
        QTest::newRow("print only, Alt+D") << "Button2" << true << true << false;
        QTest::newRow("store only, Alt+S") << "Button5" << true << false << true;
    }
    void choices()
    {
        QFETCH(QString, button);
        QFETCH(bool, by_key);
        QFETCH(bool, print);
        QFETCH(bool, store);
        rig r;
        r.show();
        if (by_key) {
            const QString caption = r.button(qPrintable(button))->text();
            // The access letter follows the '&' in the caption: "nur &drucken" gives 'd', which
            // becomes Qt::Key_D.
            const QChar letter = caption.at(caption.indexOf('&') + 1);
            // The key goes to the dialog, not to the focused button, since access keys work
            // window-wide.
            r.access_key(r.tnp.get(), Qt::Key(letter.toUpper().unicode()));
        } else {
            r.choose(qPrintable(button));
        }
        QCOMPARE(r.state->protdrucken, print);
        QCOMPARE(r.state->protspeichern, store);
        // After a choice the name panel appears with focus in the name box, and only the waste bin
        // stays enabled among the four.
        QVERIFY(r.panel()->isVisible());
        QVERIFY(r.name_box()->hasFocus());
        for (const char* b : {"Button6", "Button2", "Button5"})
            QVERIFY2(!r.button(b)->isEnabled(), b);
        QVERIFY(r.button("Button7")->isEnabled());
        // Once made, the choice stays.
        r.choose("Button6");
        r.access_key(r.tnp.get(), Qt::Key_U);
        QCOMPARE(r.state->protdrucken, print);
        QCOMPARE(r.state->protspeichern, store);
    }

    void enter_and_space_press_the_focused_choice_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enter_and_space_press_the_focused_choice()
    {
        QFETCH(int, key);
        rig r;
        r.show();
        // Focus starts on Button6, so a single Tab moves it to Button2, "print only".
        QTest::keyClick(r.tnp.get(), Qt::Key_Tab);
        QVERIFY(r.button("Button2")->hasFocus());
        // Sent to whatever has focus, so the test checks that the focused button reacts, not a
        // default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(r.state->protdrucken);
        QVERIFY(!r.state->protspeichern);
        QVERIFY(r.panel()->isVisible());
    }

    void name_filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The typed text and what the box and the stored name must show afterwards.
        QTest::newRow("name") << "Anna" << "Anna";
        QTest::newRow("small umlauts, digits, blank, dash") << QString::fromUtf8("J\u00fcrg-\u00f6\u00e4 2") << QString::fromUtf8("J\u00fcrg-\u00f6\u00e4 2");
        QTest::newRow("sharp s dropped") << QString::fromUtf8("Stra\u00dfe") << "Strae";
        QTest::newRow("capital umlaut dropped") << QString::fromUtf8("\u00c4nne") << "nne";
        QTest::newRow("full stop and slash dropped") << "A.n/n\\a" << "Anna";
        QTest::newRow("outside the code page dropped") << QString::fromUtf8("Li\u4E2D") << "Li";
        QTest::newRow("at most ten characters") << "Maximiliane" << "Maximilian";
        // The dots are dropped as they arrive, leaving "Anna-LenaS", exactly ten characters, so
        // the limit counts only the characters that were kept.
        QTest::newRow("ten name characters, the rest dropped") << "A.n.n.a.-.L.e.n.a.S" << "Anna-LenaS";
    }
    void name_filter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        rig r;
        r.show();
        r.choose("Button5");
        r.type(typed);
        QCOMPARE(r.name_box()->text(), shown);
        // The stored name is held as code page 1252 bytes, so it is decoded before it is compared
        // with the box.
        QCOMPARE(from_cp1252(r.state->schuelername.str()), shown);
        // Any name that survives the filter and is not only blanks enables "fertig".
        QVERIFY(r.button("Button8")->isEnabled());
    }

    // A name of blanks leaves no folder name, as Windows drops blanks at the end of a name:
    // like an empty name, it cannot be confirmed, neither by "fertig" nor by Enter.
    void name_of_blanks_cannot_be_confirmed()
    {
        rig r;
        r.show();
        r.choose("Button6");
        r.type("   ");
        // The blanks pass the filter and are stored, yet "fertig" stays disabled and Return is
        // ignored.
        QVERIFY(!r.state->schuelername.empty());
        QVERIFY(!r.button("Button8")->isEnabled());
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QVERIFY(r.tnp->isVisible());
        QCOMPARE(r.printer.documents, 0);
        // One visible character is enough to enable "fertig" again.
        r.type("x");
        QVERIFY(r.button("Button8")->isEnabled());
    }

    void backspace_does_not_reach_the_box()
    {
        rig r;
        r.show();
        r.choose("Button5");
        r.type("Anna");
        // Backspace arrives as a typed character and is filtered away, so the text stays
        // unchanged.
        QTest::keyClick(r.name_box(), Qt::Key_Backspace);
        QCOMPARE(r.name_box()->text(), QString("Anna"));
        // Deleting forward is no typed character and still works.
        QTest::keyClick(r.name_box(), Qt::Key_Left);
        QTest::keyClick(r.name_box(), Qt::Key_Delete);
        QCOMPARE(r.name_box()->text(), QString("Ann"));
        QCOMPARE(r.state->schuelername.str(), std::string("Ann"));
    }

    void pasted_text_is_filtered_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        // "../x" loses dots and slash; "C:\Tim\..\Bo" loses colon, backslashes and dots; control
        // characters go; "Anna-Lena Schmidt" is cut to ten characters, keeping the blank;
        // "Anna.Schmidt" first loses its dot and is then cut from eleven to ten characters.
        QTest::newRow("climbing out") << "../x" << "x";
        QTest::newRow("windows path") << "C:\\Tim\\..\\Bo" << "CTimBo";
        QTest::newRow("line break and tab") << "An\r\nna\tB" << "AnnaB";
        QTest::newRow("long name") << "Anna-Lena Schmidt" << "Anna-Lena ";
        QTest::newRow("filtered before the limit") << "Anna.Schmidt" << "AnnaSchmid";
    }
    void pasted_text_is_filtered()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        rig r;
        r.show();
        r.choose("Button6");
        QApplication::clipboard()->setText(clipboard);
        // Ctrl+V reads the system clipboard, so setting it just before pasting decides what the
        // box receives.
        QTest::keyClick(r.name_box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(r.name_box()->text(), shown);
        QCOMPARE(from_cp1252(r.state->schuelername.str()), shown);
        r.name_box()->clear();
        // insert() bypasses keyboard and clipboard handling, yet the same filter and limit must
        // apply.
        r.name_box()->insert(clipboard);
        QCOMPARE(r.name_box()->text(), shown);
    }

    void ten_characters_at_most_wherever_they_go()
    {
        rig r;
        r.show();
        r.choose("Button5");
        // Ten characters fill the box, so the X typed at the start is dropped and the cursor stays
        // at 0.
        r.type("Maximilian");
        QTest::keyClick(r.name_box(), Qt::Key_Home);
        r.type("X");
        QCOMPARE(r.name_box()->text(), QString("Maximilian"));
        QCOMPARE(r.name_box()->cursorPosition(), 0);

        r.name_box()->clear();
        r.type("Amy");
        QTest::keyClick(r.name_box(), Qt::Key_Home);
        QApplication::clipboard()->setText("Zoe.Anna-Lena");
        // "Zoe.Anna-Lena" filters to "ZoeAnna-Lena", twelve characters; with "Amy" taking three,
        // only seven fit, so "ZoeAnna" goes in before "Amy" and the cursor ends after it at 7.
        QTest::keyClick(r.name_box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(r.name_box()->text(), QString("ZoeAnnaAmy"));
        QCOMPARE(r.name_box()->cursorPosition(), 7);
    }

    void enter_with_empty_name_does_nothing()
    {
        rig r;
        r.show();
        r.choose("Button6");
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QVERIFY(r.tnp->isVisible());
        // Not even the data folder may be created when nothing is filed.
        QVERIFY(!QFileInfo::exists(r.folder.path() + "/daten"));
        QCOMPARE(r.printer.documents, 0);
        // With a name, Enter files it.
        r.type("Ben");
        // Key_Enter is the keypad key; it confirms just like Return.
        QTest::keyClick(r.name_box(), Qt::Key_Enter);
        QVERIFY(!r.tnp->isVisible());
        // A first protocol for a name is stored as 01.txt in a folder named after the pupil.
        QCOMPARE(r.files("Ben"), QStringList{"01.txt"});
    }

    void fertig_or_enter_files_the_protocol_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("fertig") << false;
        QTest::newRow("Enter") << true;
    }
    void fertig_or_enter_files_the_protocol()
    {
        QFETCH(bool, enter);
        rig r;
        r.show();
        r.choose("Button6");
        r.type("Anna");
        if (enter)
            QTest::keyClick(r.name_box(), Qt::Key_Return);
        else
            QTest::mouseClick(r.button("Button8"), Qt::LeftButton);
        QVERIFY(!r.tnp->isVisible());
        QCOMPARE(r.tnp->result(), int(QDialog::Accepted));
        // The stored file must equal the fixture byte for byte, so any change to the protocol text
        // or line endings shows here.
        QCOMPARE(r.folder.read("daten/TippNachProt/Anna/01.txt"), fixture_file("protocol/anna_01.txt"));
        QCOMPARE(r.printer.documents, 1);
        // The seventh call on the printed page is the heading with the name, padded with 26 blanks
        // before the program name.
        QCOMPARE(r.printer.page.operations.at(6), "TextOut(200,-157,Name: Anna" + std::string(26, ' ') + "TippNachProtokoll, 16.12.2026)");
        // The page names the stored file with backslashes, as written in the record's data path.
        QCOMPARE(r.printer.page.operations.at(40), std::string("TextOut(200,-2095,daten\\TippNachProt\\Anna\\01.txt)"));
        QVERIFY(r.boxes.texts.isEmpty());
    }

    void second_protocol_of_a_name_takes_the_next_number()
    {
        rig r;
        // 01 and 03 exist, so the new protocol takes 02, the lowest free number, not one past the
        // highest.
        r.folder.write("daten/TippNachProt/Anna/01.txt", "alt");
        r.folder.write("daten/TippNachProt/Anna/03.txt", "alt");
        r.show();
        r.choose("Button5");
        r.type("Anna");
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QCOMPARE(r.files("Anna"), (QStringList{"01.txt", "02.txt", "03.txt"}));
        // The stored file ends with its own path and CRLF.
        QVERIFY(r.folder.read("daten/TippNachProt/Anna/02.txt").endsWith("daten\\TippNachProt\\Anna\\02.txt\r\n"));
        QCOMPARE(r.printer.documents, 0);
    }

    void print_only_writes_no_file()
    {
        rig r;
        r.show();
        r.choose("Button2");
        r.type("Anna");
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QVERIFY(!r.tnp->isVisible());
        // Printing alone creates no file and no folder for the name.
        QVERIFY(r.files("Anna").isEmpty());
        QCOMPARE(r.printer.documents, 1);
        // The page still names 01.txt, the number a stored file would get.
        QCOMPARE(r.printer.page.operations.at(40), std::string("TextOut(200,-2095,daten\\TippNachProt\\Anna\\01.txt)"));
    }

    void full_folder_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("store and print") << "Button6";
        QTest::newRow("print only") << "Button2";
        QTest::newRow("store only") << "Button5";
    }
    void full_folder()
    {
        QFETCH(QString, choice);
        rig r;
        // With all 99 numbers taken, filing must fail for every choice, including print only.
        r.fill_folder("Anna");
        r.show();
        r.choose(qPrintable(choice));
        r.type("Anna");
        QTest::mouseClick(r.button("Button8"), Qt::LeftButton);
        QVERIFY(r.tnp->isVisible());
        QVERIFY(r.notice()->isVisible());
        // The notice is drawn red; the pixel at 3,3 of the grabbed label is checked.
        QCOMPARE(r.notice()->grab().toImage().pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(r.beeps(), 1);
        // Focus moves to the waste bin, so Enter leaves at once, as the end of this test does.
        QVERIFY(r.button("Button7")->hasFocus());
        QVERIFY(!r.button("Button6")->isEnabled());
        QVERIFY(!r.button("Button5")->isEnabled());
        QCOMPARE(r.printer.documents, 0);
        QCOMPARE(r.files("Anna").size(), 99);
        // "fertig" still works, with the same outcome.
        QVERIFY(r.button("Button8")->isEnabled());
        QTest::mouseClick(r.button("Button8"), Qt::LeftButton);
        // Each further try beeps again and leaves the dialog open.
        QCOMPARE(r.beeps(), 2);
        QVERIFY(r.tnp->isVisible());
        if (qEnvironmentVariableIsSet("ZORBEL_SCREENSHOTS") && choice == "Button6")
            r.tnp->grab().save(qEnvironmentVariable("ZORBEL_SCREENSHOTS") + "/tnp_full.png");
        // Enter on the focused waste bin leaves.
        QTest::keyClick(r.button("Button7"), Qt::Key_Return);
        QVERIFY(!r.tnp->isVisible());
        QCOMPARE(r.printer.documents, 0);
    }

    void next_use_starts_afresh()
    {
        rig r;
        r.fill_folder("Anna");
        r.show();
        r.choose("Button6");
        r.type("Anna");
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QVERIFY(r.notice()->isVisible());
        QTest::keyClick(r.tnp.get(), Qt::Key_Escape);
        QVERIFY(!r.tnp->isVisible());

        // Cleared before showing again, so the non-empty check below proves each activation
        // redraws the record.
        r.screen.clear();
        r.show();
        // The full-folder state from the previous showing is gone: no panel, no notice, no name,
        // no choice, and all three choices are enabled again.
        QVERIFY(!r.panel()->isVisible());
        QVERIFY(!r.notice()->isVisible());
        QVERIFY(r.name_box()->text().isEmpty());
        QVERIFY(r.state->schuelername.empty());
        QVERIFY(!r.state->protdrucken && !r.state->protspeichern);
        for (const char* b : {"Button6", "Button2", "Button5"})
            QVERIFY2(r.button(b)->isEnabled(), b);
        QVERIFY(!r.button("Button8")->isEnabled());
        QVERIFY(!r.screen.operations.empty());
        // Another pupil's folder has room.
        r.choose("Button5");
        r.type("Ben");
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QVERIFY(!r.tnp->isVisible());
        QCOMPARE(r.files("Ben"), QStringList{"01.txt"});
    }

    void waste_bin_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc while choosing") << "esc choosing";
        QTest::newRow("Esc in the name box") << "esc name";
        QTest::newRow("Alt+P in the name box") << "alt p";
        QTest::newRow("click") << "click";
        QTest::newRow("window closed") << "close";
    }
    void waste_bin()
    {
        QFETCH(QString, how);
        rig r;
        r.show();
        // Every way except the first makes a choice and types a name before leaving.
        if (how != "esc choosing") {
            r.choose("Button5");
            r.type("Anna");
        }
        if (how == "esc choosing")
            QTest::keyClick(r.tnp.get(), Qt::Key_Escape);
        else if (how == "esc name")
            QTest::keyClick(r.name_box(), Qt::Key_Escape);
        else if (how == "alt p")
            r.access_key(r.name_box(), Qt::Key_P);
        else if (how == "click")
            r.choose("Button7");
        else
            r.tnp->close();
        // However the dialog is left, it reports Rejected, stores nothing and prints nothing.
        QVERIFY(!r.tnp->isVisible());
        QCOMPARE(r.tnp->result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(r.folder.path() + "/daten"));
        QCOMPARE(r.printer.documents, 0);
    }

    void printer_failure_keeps_the_dialog_open()
    {
        rig r;
        // The printer fails to begin a document, which the dialog reports with the box text
        // checked below.
        r.printer.fail_begin = true;
        r.show();
        r.choose("Button6");
        r.type("Anna");
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        QCOMPARE(r.boxes.texts, QStringList{QString::fromUtf8("Zur Zeit ist kein Standarddrucker gew\u00e4hlt.")});
        QVERIFY(r.tnp->isVisible());
        // The dialog stays open with the name panel, so the pupil can try again.
        QVERIFY(r.panel()->isVisible());
        // Stored before printing failed.
        QCOMPARE(r.folder.read("daten/TippNachProt/Anna/01.txt"), fixture_file("protocol/anna_01.txt"));
    }

    // A retry after a failed print must not store the same protocol a second time.
    void retry_after_a_failed_print_only_prints_data()
    {
        QTest::addColumn<bool>("printer_back");
        QTest::newRow("printer still missing") << false;
        QTest::newRow("printer back") << true;
    }
    void retry_after_a_failed_print_only_prints()
    {
        QFETCH(bool, printer_back);
        rig r;
        r.printer.fail_begin = true;
        r.show();
        r.choose_and_confirm("Button6", "Anna");
        QCOMPARE(r.boxes.texts.size(), 1);
        // After storing succeeds, the name is locked, so a retry cannot refile the protocol under
        // another name.
        QVERIFY(r.name_box()->isReadOnly());
        r.type("x");
        QCOMPARE(r.name_box()->text(), QString("Anna"));

        // The same printer fails again or works, depending on the row.
        r.printer.fail_begin = !printer_back;
        QTest::mouseClick(r.button("Button8"), Qt::LeftButton);
        // The retry stores nothing new: there is still one file, and its content is unchanged.
        QCOMPARE(r.files("Anna"), QStringList{"01.txt"});
        QCOMPARE(r.folder.read("daten/TippNachProt/Anna/01.txt"), fixture_file("protocol/anna_01.txt"));
        if (printer_back) {
            QVERIFY(!r.tnp->isVisible());
            QCOMPARE(r.tnp->result(), int(QDialog::Accepted));
            QCOMPARE(r.boxes.texts.size(), 1);
            QCOMPARE(r.printer.documents, 1);
            // The page names the file the protocol was stored in.
            QCOMPARE(r.printer.page.operations.at(40), std::string("TextOut(200,-2095,daten\\TippNachProt\\Anna\\01.txt)"));
        } else {
            QVERIFY(r.tnp->isVisible());
            // A failed retry raises the same box text again and leaves the dialog open.
            QCOMPARE(r.boxes.texts.size(), 2);
            QCOMPARE(r.boxes.texts.at(1), r.boxes.texts.at(0));
        }
    }

    void next_showing_stores_its_own_protocol()
    {
        rig r;
        r.printer.fail_begin = true;
        r.show();
        r.choose_and_confirm("Button6", "Anna");
        // Leaving through the waste bin ends this showing; the protocol stored in 01.txt stays.
        r.choose("Button7");
        QVERIFY(!r.tnp->isVisible());

        r.printer.fail_begin = false;
        r.show();
        // A new showing unlocks the name box again.
        QVERIFY(!r.name_box()->isReadOnly());
        r.choose_and_confirm("Button6", "Anna");
        QVERIFY(!r.tnp->isVisible());
        // The second showing files its own protocol as 02.txt instead of counting 01.txt as
        // already done.
        QCOMPARE(r.files("Anna"), (QStringList{"01.txt", "02.txt"}));
        QCOMPARE(r.printer.documents, 1);
    }

    void write_failure_keeps_the_dialog_open()
    {
        rig r;
        r.show();
        r.choose("Button6");
        r.type("Anna");
        // The current file size limit is saved so it can be restored right after the key press.
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process; ignored, it makes
        // the write fail with an error instead.
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        // 100 bytes is the new soft limit, kept below the protocol's size so the write cannot
        // complete.
        small.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &small);
        QTest::keyClick(r.name_box(), Qt::Key_Return);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, old_handler);
        QCOMPARE(r.boxes.texts, QStringList{"Zu wenig Speicherplatz."});
        QVERIFY(r.tnp->isVisible());
        QVERIFY(r.panel()->isVisible());
        // A failed write leaves the dialog open and prints nothing, even with printing chosen.
        QCOMPARE(r.printer.documents, 0);
    }

    void modal_run_opened_maximized()
    {
        rig r;
        // Clearing and setting the maximized state again before exec() checks that the modal run
        // still opens maximized.
        r.tnp->setWindowState(Qt::WindowNoState);
        r.tnp->setWindowState(Qt::WindowMaximized);
        bool maximized = false;
        // A zero timer fires inside exec()'s event loop, so the modal dialog is driven while it
        // runs; a failing QVERIFY here returns only from the lambda.
        QTimer::singleShot(0, r.tnp.get(), [&] {
            QVERIFY(wait_until_active(r.tnp.get()));
            maximized = r.tnp->windowState().testFlag(Qt::WindowMaximized)
                        && QApplication::activeModalWidget() == r.tnp.get();
            // Alt+D chooses "nur &drucken", so accepting prints one document and stores nothing.
            r.access_key(r.tnp.get(), Qt::Key_D);
            r.type("Tim");
            QTest::keyClick(r.name_box(), Qt::Key_Return);
        });
        QCOMPARE(r.tnp->exec(), int(QDialog::Accepted));
        QVERIFY(maximized);
        QCOMPARE(r.printer.documents, 1);
        // Wider than 870, the dialog holds the notice, whose right edge is at 866.
        QVERIFY(r.tnp->width() > 870);
    }
};

// A screen as large as a classroom monitor, so the display area fits as it does there.
int main(int argc, char* argv[])
{
    // Called before the QApplication is created.
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_tnp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tnp.moc"
