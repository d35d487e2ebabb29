// The main window driven as a teacher drives it: its controls, the activation that reads
// dateipfad.ina, the module buttons, Esc, and the first-run set-up of the data folder.

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QFontInfo>
#include <QtTest>
#include <memory>

#include "app/program.h"
#include "app/shared_state.h"
#include "tests/file_faults.h"
#include "surface/qt_text.h"
#include "tests/test_support.h"

namespace {

// Shows the main window and lets its first activation run.
bool start(program_windows& p)
{
    // Showing the window triggers its activation, which reads dateipfad.ina and may build and show
    // the folder panel, so every test that checks the outcome of activation calls this first.
    p.main.show();
    // A false result lets the caller fail through QVERIFY instead of testing a window that never
    // became active.
    if (!wait_until_active(&p.main))
        return false;
    // Handles what activation leaves queued, such as focus changes, before the caller starts
    // checking.
    QCoreApplication::processEvents();
    return true;
}

// The control that has the focus whenever the main window is the active one.
QString focused_control(const program_windows& p)
{
    QWidget* widget = p.main.focusWidget();
    // Returns a readable placeholder instead of an empty name, so a failed QCOMPARE shows clearly
    // that no control had the focus.
    return widget ? widget->objectName() : QString("<none>");
}

// Closes the next modal window (a message box aside) as soon as it is up and remembers its name: a module window
// opened from the main window returns at once.
class modal_closer {
public:
    modal_closer()
    {
        // Polls every 10 ms for as long as the closer exists, so each modal window that opens
        // while it lives is caught on a later tick.
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Message boxes are the error box recorder's to answer.
            if (dialog && !qobject_cast<QMessageBox*>(dialog)) {
                opened << dialog->objectName();
                // Read before reject(), because the module_keys test checks that module windows
                // open maximized and the flag cannot be read once the dialog has closed.
                maximized = dialog->isMaximized();
                dialog->reject();
            }
        });
        timer_.start();
    }
    // Accumulates in order across several module openings, for example {"TNL", "Boxschrift"} when
    // two modules run while one closer is alive.
    QStringList opened;
    bool maximized = false;

private:
    QTimer timer_;
};

// A fresh working folder that is also the home folder, so "C:\..." lands inside it.
class workplace : public working_folder {
public:
    // The old HOME is kept so the destructor can put it back and the next test sees the
    // environment unchanged.
    workplace() : old_home_(qgetenv("HOME")) { qputenv("HOME", path().toLocal8Bit()); }
    ~workplace() { qputenv("HOME", old_home_); }

private:
    QByteArray old_home_;
};

// Types the text key by key, umlauts included.
void type_text(QWidget* widget, const QString& text)
{
    // Each character goes out as its own key event carrying Qt::Key_unknown and the character as
    // text. The line edit therefore inserts the text without needing a key code for letters such
    // as ü.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, c, Qt::NoModifier);
}

// Splitting on '\n' keeps blank lines and the trailing "   " line as their own entries, so the
// comparison also checks spacing and empty lines.
QStringList memo_lines(const QTextEdit* memo) { return memo->toPlainText().split(QLatin1Char('\n')); }

// A settings file whose lines all end in CRLF, so a copy of it can be compared byte for byte with
// no line-end conversion.
const QByteArray kvt = "; Zorbel 05\r\nlok\r\n0 0 0 0\r\ntn\r\n0 0 0\r\n";

}  // namespace

class tst_main_window : public QObject {
    Q_OBJECT
private slots:
    // One row per control: name, geometry relative to its parent, expected caption, and expected
    // font pixel height.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("em");  // font character height in pixels, 0: not checked
        QTest::newRow("Button1") << "Button1" << QRect(632, 448, 177, 57) << "Ende" << 19;
        QTest::newRow("Button2") << "Button2" << QRect(208, 216, 465, 60) << "Wortumrisse  //  Boxschrift  //  '&Lokomotiven'" << 19;
        QTest::newRow("Button3") << "Button3" << QRect(208, 312, 465, 60) << "&Tipp nach" << 19;
        QTest::newRow("Panel1") << "Panel1" << QRect(40, 24, 753, 169) << "" << 0;
        // In this row the panel stands at 809,36 because it has only been built, not shown; the
        // activation test expects 40,20 once it is shown.
        QTest::newRow("datpfadpanel") << "datpfadpanel" << QRect(809, 36, 776, 545) << "" << 0;
        QTest::newRow("Memo1") << "Memo1" << QRect(80, 48, 601, 281) << "" << 19;
        QTest::newRow("Edit2") << "Edit2" << QRect(80, 352, 465, 35) << "C:\\Daten\\Quendrix_Daten\\" << 24;
        QTest::newRow("datpfad_ok") << "datpfad_ok" << QRect(600, 352, 81, 49) << "ok" << 21;
        QTest::newRow("Memo2") << "Memo2" << QRect(80, 416, 601, 81) << "" << 0;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, em);
        // datpfadpanel_bauen builds the panel directly, with no activation, so its controls exist
        // without a dateipfad.ina.
        program_windows p{controls_built::when_needed};
        p.main.datpfadpanel_bauen();
        QWidget* widget = find_control(p.main, name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(edit->text(), text);
        if (em > 0) {
            // The pixel size and the font family are both checked only when a height is given.
            // Panels and Memo2 are skipped through em 0.
            QCOMPARE(QFontInfo(widget->font()).pixelSize(), em);
            QCOMPARE(widget->font().family(), QString("Liberation Sans"));
        }
    }

    void window_and_information_panel()
    {
        program_windows p{controls_built::when_needed};
        p.main.datpfadpanel_bauen();
        QCOMPARE(p.main.windowTitle(), QString("Zorbel 05"));
        QCOMPARE(p.main.size(), QSize(1018, 640));
        auto* panel = control<QFrame>(p.main, "Panel1");
        const auto labels = panel->findChildren<QLabel*>();
        // Exactly two labels are expected, so an extra label added to Panel1 changes the indexes
        // below and fails here.
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), QString("Programm:"));
        QCOMPARE(labels[0]->pos(), QPoint(24, 74));
        QVERIFY(labels[1]->text().startsWith("Zorbel 05"));
        // The label must carry a dotted number after the name, for example "Zorbel 05 1.2".
        QVERIFY(labels[1]->text().contains(QRegularExpression("\\d+\\.\\d+")));
        QCOMPARE(labels[1]->pos(), QPoint(136, 74));
        // isVisibleTo is used because the main window itself is not shown in this test; it checks
        // only that the panel is hidden within the window.
        QVERIFY(!control(p.main, "datpfadpanel")->isVisibleTo(&p.main));
        // Enter presses the focused button, but none is or looks like a default button.
        for (const char* name : {"Button1", "Button2", "Button3", "datpfad_ok"})
            QVERIFY2(!control<QPushButton>(p.main, name)->isDefault() && !control<QPushButton>(p.main, name)->autoDefault(), name);
    }

    void panel_texts()
    {
        program_windows p{controls_built::when_needed};
        p.main.datpfadpanel_bauen();
        const QStringList memo1{
            "Wo sollen die sich ständig ändernden und die durch die Arbeit mit ",
            "Schülern neu anfallenden Dateien gespeichert werden?",
            "",
            "Bestätigen Sie die Vorgabe mit Klick auf ok  ",
            "oder:",
            "Geben Sie hierfür ein anderes, zum Schreiben offenes Laufwerk ",
            "und einen gültigen Ordnernamen an.",
            "",
            "Der Ordner wird danach automatisch angelegt.",
            "",
            "Wenn Sie das Zorbel 05 deinstallieren, bleibt dieser ",
            "Ordner erhalten und muss von Hand gelöscht werden.",
            "   ",
        };
        const QStringList memo2{
            "Dieses Fenster erscheint nur nach der Installation oder einer Neuinstallation.",
            "Mit dem ok wird die Einstellung gespeichert, die benötigten Dateien in den neuen Ordner kopiert und das Programm beendet.",
            "Von den in C:\\Programme\\Tresvani\\ befindlichen Dateien werden danach nur 'Zorbel Lesen.exe' und ",
            "'Dateipfad.ina' auf jedem lokalen Rechner benötigt. ",
            "Sie können gemeinsam (!) an eine beliebige Stelle verschoben und von dort gestartet gestartet werden.",
        };
        QCOMPARE(memo_lines(control<QTextEdit>(p.main, "Memo1")), memo1);
        QCOMPARE(memo_lines(control<QTextEdit>(p.main, "Memo2")), memo2);
    }

    void tab_order()
    {
        workplace folder;
        // The mark "x" makes activation show the folder panel, so its controls take part in the
        // tab chain.
        folder.write("dateipfad.ina", "x\r\n");
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QCOMPARE(focused_control(p), QString("datpfad_ok"));
        // The last step leads back to datpfad_ok, where the focus started, which shows that the
        // chain closes into a cycle.
        const QStringList order{"Memo1", "Memo2", "Button1", "Button2", "Button3", "Edit2", "datpfad_ok"};
        for (const QString& expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused_control(p), expected);
        }
    }

    // Each row gives the file's bytes, whether activation shows the folder panel, and the datpfad
    // it should read. Only the first line counts, and only an exact lowercase "x" after the line
    // end is cut off is the first-run mark.
    void activation_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QByteArray>("datpfad");
        QTest::newRow("first-run mark") << QByteArray("x\r\n") << true << QByteArray("x");
        QTest::newRow("mark without line end") << QByteArray("x") << true << QByteArray("x");
        // A bare LF also ends the first line, so "x\nmore\n" reads as "x".
        QTest::newRow("mark with LF") << QByteArray("x\nmore\n") << true << QByteArray("x");
        QTest::newRow("folder path") << QByteArray("C:\\Daten\\Quendrix_Daten\\\r\n") << false << QByteArray("C:\\Daten\\Quendrix_Daten\\");
        QTest::newRow("only the first line counts") << QByteArray("D:\\Schule\\\r\nx\r\n") << false << QByteArray("D:\\Schule\\");
        // The stored bytes are compared raw, so an umlaut path must reach datpfad unchanged, with
        // one byte for the umlaut as it is in the file.
        QTest::newRow("umlaut path") << QByteArray("C:\\Sch\xFC" "ler\\\r\n") << false << QByteArray("C:\\Sch\xFC" "ler\\");
        // An empty file gives an empty datpfad and no panel, and no error box is expected.
        QTest::newRow("empty file") << QByteArray() << false << QByteArray();
        QTest::newRow("capital X is a path") << QByteArray("X\r\n") << false << QByteArray("X");
        QTest::newRow("x and a blank is a path") << QByteArray("x \r\n") << false << QByteArray("x ");
        // The test expects blanks to be kept, not trimmed, so " x" and "x " count as paths.
        QTest::newRow("blank and x is a path") << QByteArray(" x\r\n") << false << QByteArray(" x");
    }
    void activation()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, panel);
        QFETCH(QByteArray, datpfad);
        workplace folder;
        folder.write("dateipfad.ina", file);
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QCOMPARE(errors.texts, QStringList());
        // datpfad is a std::string, so it is converted to bytes to compare it with the row's raw
        // expectation.
        QCOMPARE(QByteArray::fromStdString(p.state.datpfad), datpfad);
        // A start that does not show the panel never builds it.
        QWidget* datpfadpanel = find_control(p.main, "datpfadpanel");
        QCOMPARE(datpfadpanel != nullptr, panel);
        QCOMPARE(datpfadpanel && datpfadpanel->isVisible(), panel);
        // With the panel up, its ok button takes the focus; otherwise "Ende" (Button1) has it.
        QCOMPARE(focused_control(p), panel ? QString("datpfad_ok") : QString("Button1"));
        if (panel) {
            QCOMPARE(datpfadpanel->geometry(), QRect(40, 20, 776, 545));
            // In front of every other control of the window.
            QCOMPARE(p.main.children().last(), static_cast<QObject*>(datpfadpanel));
            // Window point 300,250 lies over Memo1: the panel starts at 40,20 and Memo1 at 80,48
            // within it, so Memo1 covers 120..721 by 68..349. A hit on Memo1's scroll-area
            // viewport shows that no other control lies over the panel there.
            QCOMPARE(p.main.childAt(300, 250), control(p.main, "Memo1")->findChild<QWidget*>("qt_scrollarea_viewport"));
        }
        // Activation only reads dateipfad.ina and never rewrites it, whatever its content.
        QCOMPARE(folder.read("dateipfad.ina"), file);
    }

    void missing_file_reports_at_every_activation()
    {
        workplace folder;
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        // Set beforehand to show that a failed read leaves the earlier value untouched rather than
        // clearing it.
        p.state.datpfad = "C:\\vorher\\";
        QVERIFY(start(p));
        QCOMPARE(errors.texts, QStringList{"Datei nicht gefunden."});
        QCOMPARE(p.state.datpfad, std::string("C:\\vorher\\"));
        QVERIFY(!find_control(p.main, "datpfadpanel"));

        // Created only after start, so it catches only the windows opened by the module buttons.
        modal_closer closer;
        QTest::mouseClick(control(p.main, "Button2"), Qt::LeftButton);
        QCOMPARE(closer.opened, QStringList{"Boxschrift"});
        // Returning from the module activates the main window again, which reads the missing file
        // once more and adds a second error box.
        QCOMPARE(errors.texts.size(), 2);
        QTest::mouseClick(control(p.main, "Button3"), Qt::LeftButton);
        QCOMPARE(closer.opened, (QStringList{"Boxschrift", "TNL"}));
        // Three boxes: one from start and one after each of the two module windows.
        QCOMPARE(errors.texts, (QStringList{"Datei nicht gefunden.", "Datei nicht gefunden.", "Datei nicht gefunden."}));
        QCOMPARE(p.state.datpfad, std::string("C:\\vorher\\"));
        QVERIFY(p.main.isVisible());
    }

    void folder_in_place_of_the_file()
    {
        workplace folder;
        // A folder under the file's name makes the open fail with a different message from the one
        // for a missing file.
        QDir(folder.path()).mkdir("dateipfad.ina");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QCOMPARE(errors.texts, QStringList{"Dateizugriff verweigert."});
        // When the read fails on a fresh start, datpfad stays at its initial empty value.
        QVERIFY(p.state.datpfad.empty());
    }

    // Each row gives the control to focus, the key and modifiers to press, and the object name of
    // the module window that should open.
    void module_keys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("module");
        // Alt+L and Alt+T are the access keys from the '&' in the captions of Button2 and Button3,
        // and they work whichever control has the focus.
        QTest::newRow("Alt+L") << "Button1" << int(Qt::Key_L) << int(Qt::AltModifier) << "Boxschrift";
        QTest::newRow("Alt+T") << "Button1" << int(Qt::Key_T) << int(Qt::AltModifier) << "TNL";
        QTest::newRow("Enter on module 1") << "Button2" << int(Qt::Key_Return) << 0 << "Boxschrift";
        QTest::newRow("Enter on module 2") << "Button3" << int(Qt::Key_Return) << 0 << "TNL";
        QTest::newRow("Space on module 2") << "Button3" << int(Qt::Key_Space) << 0 << "TNL";
    }
    void module_keys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, module);
        workplace folder;
        // A real path, so activation shows no panel and the module buttons can be reached.
        folder.write("dateipfad.ina", "C:\\Daten\\\r\n");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        control(p.main, focus)->setFocus();
        modal_closer closer;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // An access key presses its button the way a click looks: a moment later.
        QTRY_COMPARE(closer.opened, QStringList{module});
        QVERIFY(closer.maximized);
        // Activated again: the focus is back on "Ende".
        QCOMPARE(focused_control(p), QString("Button1"));
        // The module window must not end the program; the main window stays up after it returns.
        QVERIFY(p.main.isVisible());
    }

    void activation_after_a_module_reads_the_file_again()
    {
        workplace folder;
        folder.write("dateipfad.ina", "C:\\Daten\\\r\n");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QCOMPARE(p.state.datpfad, std::string("C:\\Daten\\"));
        control(p.main, "Button3")->setFocus();
        // Written while the window is active, so only the activation that follows the module
        // window sees the new path.
        folder.write("dateipfad.ina", "C:\\Neu\\\r\n");
        modal_closer closer;
        QTest::keyClick(control(p.main, "Button3"), Qt::Key_Return);
        // The datpfad already holds the new path at this point. Reading takes place when the
        // window is activated again after the modal module window returns.
        QCOMPARE(p.state.datpfad, std::string("C:\\Neu\\"));
        QCOMPARE(focused_control(p), QString("Button1"));
        // Switching to the first-run mark shows that a later activation can bring up the folder
        // panel even after a normal start.
        folder.write("dateipfad.ina", "x\r\n");
        QVERIFY(wait_until_active(&p.main));
        QTest::keyClick(control(p.main, "Button1"), Qt::Key_L, Qt::AltModifier);
        // The list keeps the module from the first keypress, because the same closer serves both
        // openings.
        QTRY_COMPARE(closer.opened, (QStringList{"TNL", "Boxschrift"}));
        QVERIFY(control(p.main, "datpfadpanel")->isVisible());
        QCOMPARE(focused_control(p), QString("datpfad_ok"));
        // No error boxes at any step, so each read of the rewritten file succeeded.
        QCOMPARE(errors.texts, QStringList());
    }

    void ending_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Esc on Ende") << QByteArray("C:\\D\\") << "Button1" << int(Qt::Key_Escape);
        // Esc ends the program from any control, not only from "Ende". The rows with file "x"
        // cover controls that exist only on the folder panel.
        QTest::newRow("Esc on a module button") << QByteArray("C:\\D\\") << "Button2" << int(Qt::Key_Escape);
        QTest::newRow("Esc in the folder box") << QByteArray("x") << "Edit2" << int(Qt::Key_Escape);
        QTest::newRow("Esc in the explanation") << QByteArray("x") << "Memo1" << int(Qt::Key_Escape);
        QTest::newRow("Enter on Ende") << QByteArray("C:\\D\\") << "Button1" << int(Qt::Key_Return);
        QTest::newRow("Space on Ende") << QByteArray("C:\\D\\") << "Button1" << int(Qt::Key_Space);
    }
    void ending()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, focus);
        QFETCH(int, key);
        workplace folder;
        folder.write("dateipfad.ina", file);
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QWidget* target = control(p.main, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        // Ending hides the main window. Only visibility is checked here.
        QVERIFY(!p.main.isVisible());
        QCOMPARE(folder.read("dateipfad.ina"), file);  // ending changes no file
    }

    void alt_e_is_no_key_of_ende()
    {
        workplace folder;
        folder.write("dateipfad.ina", "C:\\D\\");
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        // The caption "Ende" has no '&', so Alt+E must be ignored rather than closing the window.
        QTest::keyClick(&p.main, Qt::Key_E, Qt::AltModifier);
        QVERIFY(p.main.isVisible());
    }

    // Each row gives the text typed into Edit2, the datpfad written to dateipfad.ina, and the
    // folder that should exist. The drive part such as "C:" or "D:" is dropped, and the rest lands
    // under the working folder because that folder is also HOME.
    void setup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("datpfad");
        QTest::addColumn<QString>("created");  // relative to the working folder, which is home too
        // The default text already in Edit2 is accepted, so this row types nothing.
        QTest::newRow("proposal unchanged") << QString() << QByteArray("C:\\Daten\\Quendrix_Daten\\") << "Daten/Quendrix_Daten";
        QTest::newRow("backslash appended") << "C:\\Schule\\Zorbel" << QByteArray("C:\\Schule\\Zorbel\\") << "Schule/Zorbel";
        // All missing parent folders a, b and c are created along with d.
        QTest::newRow("missing parents") << "D:\\a\\b\\c\\d\\" << QByteArray("D:\\a\\b\\c\\d\\") << "a/b/c/d";
        QTest::newRow("relative name") << "Zorbel Daten" << QByteArray("Zorbel Daten\\") << "Zorbel Daten";
        QTest::newRow("umlauts") << "C:\\Schüler\\Übungen" << QByteArray("C:\\Sch\xFC" "ler\\\xDC" "bungen\\") << "Schüler/Übungen";
        // Typing nothing gives datpfad "\\", which resolves to the working folder itself, so "."
        // must exist as a folder.
        QTest::newRow("empty: the drive's root") << "" << QByteArray("\\") << ".";
        QTest::newRow("the working folder itself") << "." << QByteArray(".\\") << ".";
    }
    void setup()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, datpfad);
        QFETCH(QString, created);
        workplace folder;
        folder.write("dateipfad.ina", "x\r\n");
        // Mixed line ends and a last line with no line end. The copy must come out with CRLF on
        // every line, as checked below.
        const QByteArray settings = "; Einstellungen\r\nlok\n0 1 0 0\r\ntn\r\n1 1 1";
        folder.write("kvt.ina", settings);
        // An older kvt.ina already in the proposed folder must be overwritten by the copy, not
        // kept, which the proposal row checks.
        folder.write("Daten/Quendrix_Daten/kvt.ina", "alt\r\n");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        auto* edit = control<QLineEdit>(p.main, "Edit2");
        // The data tag picks the row that leaves Edit2 as it is; every other row first clears the
        // field and then types its text.
        if (QTest::currentDataTag() != QByteArray("proposal unchanged")) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            type_text(edit, typed);
        }
        QTest::mouseClick(control(p.main, "datpfad_ok"), Qt::LeftButton);
        QCOMPARE(errors.texts, QStringList());
        QCOMPARE(QByteArray::fromStdString(p.state.datpfad), datpfad);
        // The chosen folder is written back to dateipfad.ina with a CRLF line end, replacing the
        // "x" mark.
        QCOMPARE(folder.read("dateipfad.ina"), datpfad + "\r\n");
        QVERIFY(QFileInfo(folder.path() + "/" + created).isDir());
        // For example "lok\n" becomes "lok\r\n" and "1 1 1" gains a final "\r\n".
        QCOMPARE(folder.read(created + "/kvt.ina"), QByteArray("; Einstellungen\r\nlok\r\n0 1 0 0\r\ntn\r\n1 1 1\r\n"));
        QVERIFY(!control(p.main, "datpfadpanel")->isVisible());
        // A successful set-up ends the program, so the user starts it again to work with the new
        // folder.
        QVERIFY(!p.main.isVisible());  // the program ends
    }

    // Files copied from a Windows PC keep the letter case they had there.
    void files_in_other_letter_case()
    {
        workplace folder;
        // Both file names differ in letter case from the ones used elsewhere, and the program must
        // still find them.
        folder.write("Dateipfad.ina", "x\r\n");
        folder.write("KVT.INA", "tn\r\n1 0 0\r\n");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QCOMPARE(errors.texts, QStringList());
        QVERIFY(control(p.main, "datpfadpanel")->isVisible());
        QTest::mouseClick(control(p.main, "datpfad_ok"), Qt::LeftButton);
        QCOMPARE(errors.texts, QStringList());
        // Rewritten in place, and the copy is named as the program names it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"Dateipfad.ina", "KVT.INA"}));
        QCOMPARE(folder.read("Dateipfad.ina"), QByteArray("C:\\Daten\\Quendrix_Daten\\\r\n"));
        QCOMPARE(folder.read("Daten/Quendrix_Daten/kvt.ina"), QByteArray("tn\r\n1 0 0\r\n"));
        // A second, separate program start reads the rewritten file and sees the path rather than
        // the mark.
        program_windows again{controls_built::when_needed};
        QVERIFY(start(again));
        QCOMPARE(errors.texts, QStringList());
        QCOMPARE(QByteArray::fromStdString(again.state.datpfad), QByteArray("C:\\Daten\\Quendrix_Daten\\"));
        QVERIFY(!find_control(again.main, "datpfadpanel"));  // a start after the set-up never builds it
    }

    void setup_copies_long_settings_files_whole()
    {
        workplace folder;
        folder.write("dateipfad.ina", "x\r\n");
        QByteArray settings;
        for (int i = 1; i <= 75; ++i)
            settings += (i == 70 ? QByteArray("lok") : "Zeile " + QByteArray::number(i)) + "\r\n";
        folder.write("kvt.ina", settings);
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        // Return on the ok button does the same as a click.
        QTest::keyClick(control(p.main, "datpfad_ok"), Qt::Key_Return);
        QCOMPARE(errors.texts, QStringList());
        QCOMPARE(folder.read("Daten/Quendrix_Daten/kvt.ina"), settings);
    }

    void setup_without_settings_file()
    {
        workplace folder;
        folder.write("dateipfad.ina", "x\r\n");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QTest::mouseClick(control(p.main, "datpfad_ok"), Qt::LeftButton);
        // With no kvt.ina to copy, the set-up fails on reading it and reports that the file is
        // missing.
        QCOMPARE(errors.texts, QStringList{"Datei nicht gefunden."});
        // Done before the failure stays done; the panel stays up for another try.
        QCOMPARE(folder.read("dateipfad.ina"), QByteArray("C:\\Daten\\Quendrix_Daten\\\r\n"));
        QVERIFY(QFileInfo(folder.path() + "/Daten/Quendrix_Daten").isDir());
        QVERIFY(!QFile::exists(folder.path() + "/Daten/Quendrix_Daten/kvt.ina"));
        QVERIFY(p.main.isVisible());
        QVERIFY(control(p.main, "datpfadpanel")->isVisible());
        // With the file in place, "ok" again completes the set-up.
        folder.write("kvt.ina", kvt);
        QTest::mouseClick(control(p.main, "datpfad_ok"), Qt::LeftButton);
        // Still one box: the second attempt succeeds and adds no new message.
        QCOMPARE(errors.texts.size(), 1);
        QCOMPARE(folder.read("Daten/Quendrix_Daten/kvt.ina"), kvt);
        // The program ends only after the copy has succeeded.
        QVERIFY(!p.main.isVisible());
    }

    void setup_with_a_file_in_the_way()
    {
        workplace folder;
        folder.write("dateipfad.ina", "x\r\n");
        folder.write("kvt.ina", kvt);
        // A plain file named "Daten" blocks the creation of the folder Daten/Quendrix_Daten.
        folder.write("Daten", "eine Datei\r\n");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QTest::mouseClick(control(p.main, "datpfad_ok"), Qt::LeftButton);
        QCOMPARE(errors.texts, QStringList{QString::fromUtf8("Ungültiger Dateiname.")});
        // dateipfad.ina has already been rewritten when creating the folder fails, so the set-up
        // is not rolled back.
        QCOMPARE(folder.read("dateipfad.ina"), QByteArray("C:\\Daten\\Quendrix_Daten\\\r\n"));
        // The file in the way is left untouched.
        QCOMPARE(folder.read("Daten"), QByteArray("eine Datei\r\n"));
        QVERIFY(control(p.main, "datpfadpanel")->isVisible());
        QVERIFY(p.main.isVisible());
    }

    void setup_in_a_working_folder_that_refuses_writing()
    {
        workplace folder;
        folder.write("dateipfad.ina", "x\r\n");
        folder.write("kvt.ina", kvt);
        // Makes dateipfad.ina unchangeable where the file system supports it, so writing it fails.
        immutable_entry lock(folder.path() + "/dateipfad.ina");
        if (!lock.held())
            QSKIP("this file system has no immutable flag");
        error_box_recorder errors;
        program_windows p{controls_built::when_needed};
        QVERIFY(start(p));
        QTest::mouseClick(control(p.main, "datpfad_ok"), Qt::LeftButton);
        QCOMPARE(errors.texts, QStringList{"Dateizugriff verweigert."});
        QCOMPARE(folder.read("dateipfad.ina"), QByteArray("x\r\n"));
        // No data folder exists afterwards, so writing dateipfad.ina comes before creating the
        // folder, and a failed write stops the set-up at once.
        QVERIFY(!QFileInfo::exists(folder.path() + "/Daten"));
        QVERIFY(control(p.main, "datpfadpanel")->isVisible());
        // After any failed set-up the program stays open, with the panel up for another try.
        QVERIFY(p.main.isVisible());
    }
};

// A screen as large as a classroom monitor: the windows stand at their design places.
int main(int argc, char* argv[])
{
    // Called before the QApplication is constructed, so the screen set-up is already done when the
    // application is created.
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_main_window test;
    // qExec gets the command line, so options such as the name of a single test function or data
    // row apply to this run.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window.moc"
