// The worksheet dialog driven as a teacher drives it: keys and clicks on the real window,
// offscreen, with the settings file in a fresh working folder and a recording printer.

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QClipboard>
#include <QMimeData>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>
#include <memory>
#include <numeric>

#include "ui/display_lines.h"
#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "worksheet/boxschrift_dialog.h"

namespace {

// One opened dialog with everything it works on. The dialog stands alone over a state of its
// own rather than among the program's windows: its settings file is written before the dialog
// exists, and nothing here needs the main window or the other modules.
struct dialog_rig {
    // The fresh working folder for one test: the settings file kvt.ina is written and read here by
    // that bare name.
    working_folder folder;
    recording_printer printer;
    // Declared after printer, so it is built after it and destroyed before it. While it lives, the
    // dialog's print jobs are expected to land in the recording printer.
    scoped_printer printer_in_use{printer};
    // Declared before dialog, so the dialog is destroyed first and never outlives the state it was
    // given by reference.
    std::unique_ptr<shared_state> state = std::make_unique<shared_state>();
    std::unique_ptr<TBoxschrift> dialog;

    // A null byte array, the default, means no settings file at all. An empty but non-null array
    // would still write an empty kvt.ina.
    explicit dialog_rig(const QByteArray& kvt = QByteArray())
    {
        // Written before the dialog is constructed, so anything the dialog reads on creation or on
        // opening already finds it.
        if (!kvt.isNull())
            folder.write("kvt.ina", kvt);
        dialog = std::make_unique<TBoxschrift>(*state);
        build_controls_ahead(*dialog);
    }
    // Shows and activates the window and reports whether it became active; the tests wrap it in
    // QVERIFY. The options are read at this point: reopening after kvt.ina was rewritten picks up
    // the new values.
    bool open()
    {
        dialog->show();
        dialog->activateWindow();
        return wait_until_active(dialog.get());
    }
    QTextEdit* memo() const { return control<QTextEdit>(*dialog, "Memo1"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(*dialog, name); }
    // Reads the screen, not the state. It returns the number after the last underscore of the
    // checked radio button's objectName, so "Groesse_2" gives 2. It returns -1 when no button in
    // the group is checked.
    int chosen(const char* group) const
    {
        const auto buttons = control<QGroupBox>(*dialog, group)->findChildren<QRadioButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                return buttons[i]->objectName().section('_', -1).toInt();
        return -1;
    }
    // An access key presses its button as a click would, a moment later.
    bool access_key(Qt::Key key, const char* button_name) const
    {
        // The spy must exist before the key press, or a click emitted during keyClick would be
        // missed.
        QSignalSpy pressed(button(button_name), &QPushButton::clicked);
        QTest::keyClick(dialog.get(), key, Qt::AltModifier);
        // The click may already have arrived during keyClick or may come later. The count is
        // checked first, and otherwise the spy waits up to two seconds for one click.
        return pressed.count() == 1 || pressed.wait(2000);
    }
    // Alt+W presses Button5 ("&weiter"), which stores the options and moves to step 2 if the file
    // can be written.
    void next_step() const { QVERIFY(access_key(Qt::Key_W, "Button5")); }
    // A step counts only when exactly one panel is visible, so a state with both or neither panel
    // visible fails both checks.
    bool at_step_1() const { return control(*dialog, "Panel1")->isVisible() && !control(*dialog, "Panel2")->isVisible(); }
    bool at_step_2() const { return !control(*dialog, "Panel1")->isVisible() && control(*dialog, "Panel2")->isVisible(); }
};

// Height of one block's n-th line in viewport coordinates.
QRectF line_rect(QTextEdit* memo, int number)
{
    // Counts display lines over the whole document, block after block, so number is a
    // document-wide line index and wrapped lines count separately. It returns a null rect when
    // there are fewer lines.
    QTextDocument* document = memo->document();
    (void)document->documentLayout()->documentSize();
    int counter = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Line rects are relative to their block, so each rect is moved by the block's top-left in
        // document coordinates.
        const QRectF block_rect = document->documentLayout()->blockBoundingRect(block);
        QTextLayout* arrangement = block.layout();
        for (int i = 0; i < arrangement->lineCount(); ++i, ++counter)
            if (counter == number)
                return arrangement->lineAt(i).rect().translated(block_rect.topLeft());
    }
    return {};
}

}  // namespace

class tst_worksheet_dialog : public QObject {
    Q_OBJECT
private slots:
    // Expected design places of controls on the unshown dialog. A width of -1 marks controls whose
    // size follows their text, so only the position is compared.
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Button1") << "Button1" << QRect(928, 504, 113, 50);
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 905, 609);
        QTest::newRow("Schrift") << "Schrift" << QRect(24, 64, 297, 170);
        QTest::newRow("Groesse") << "Groesse" << QRect(360, 64, 529, 170);
        QTest::newRow("obendruck") << "obendruck" << QRect(24, 312, 865, 113);
        QTest::newRow("bpunkte") << "bpunkte" << QRect(24, 480, 537, 89);
        QTest::newRow("Button5") << "Button5" << QRect(664, 504, 113, 41);
        QTest::newRow("Panel2") << "Panel2" << QRect(0, 56, 897, 737);
        QTest::newRow("Memo1") << "Memo1" << QRect(96, 168, 721, 465);
        QTest::newRow("Button2") << "Button2" << QRect(704, 664, 169, 33);
        QTest::newRow("Label1") << "Label1" << QRect(72, 16, -1, -1);
        QTest::newRow("Label8") << "Label8" << QRect(24, 280, -1, -1);
        QTest::newRow("Label2") << "Label2" << QRect(48, 36, -1, -1);
        QTest::newRow("Label4") << "Label4" << QRect(232, 24, -1, -1);
        QTest::newRow("Label5") << "Label5" << QRect(232, 58, -1, -1);
        QTest::newRow("Label3") << "Label3" << QRect(232, 93, -1, -1);
        QTest::newRow("Label6") << "Label6" << QRect(232, 128, -1, -1);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // Each row builds a fresh dialog that is never shown, so the geometry is the one set at
        // construction.
        dialog_rig a;
        QWidget* w = find_control(*a.dialog, name);
        QVERIFY(w);
        // QRect(72, 16, -1, -1) has width -1, which selects the position-only comparison.
        if (place.width() < 0)
            QCOMPARE(w->pos(), place.topLeft());
        else
            QCOMPARE(w->geometry(), place);
    }

    void texts()
    {
        dialog_rig a;
        // Texts are compared character for character, including the double spaces that some
        // captions hold.
        QCOMPARE(a.dialog->windowTitle(), QString("Boxschrift Lokomotive"));
        QCOMPARE(a.button("Button1")->text(), QString("abbrechen"));
        QCOMPARE(a.button("Button5")->text(), QString("&weiter"));
        QCOMPARE(a.button("Button2")->text(), QString("&drucken"));
        QCOMPARE(a.button("Button2")->toolTip(), QString::fromUtf8("je länger der Text, desto später beginnt der Druck"));
        QCOMPARE(control<QLabel>(*a.dialog, "Label1")->text(),
                 QString::fromUtf8("Für welche Schrift und für welche Schriftgröße sollen  'Lokomotiven'  erzeugt werden?"));
        QCOMPARE(control<QLabel>(*a.dialog, "Label5")->text(),
                 QString::fromUtf8("-  Text kann auch aus der Zwischenablage eingefügt werden  (Strg+V)"));
        QCOMPARE(control<QGroupBox>(*a.dialog, "Groesse")->title(), QString::fromUtf8(" Schriftgröße / Zeilenabstand:  bestimmt die Textmenge!"));
        QCOMPARE(control<QGroupBox>(*a.dialog, "Schrift")->title(), QString());
        QCOMPARE(group_item(*a.dialog, "Groesse", 2)->text(), QString::fromUtf8("  20 mm,   etwa entsprechend großer 4er-Linie"));
        QCOMPARE(group_item(*a.dialog, "obendruck", 1)->text(),
                 QString::fromUtf8("  Im Kopf der Seite soll der eingegebe Text ausgedruckt werden (Courier)."));
        QCOMPARE(group_item(*a.dialog, "bpunkte", 1)->text(), QString::fromUtf8("  Lokomotiven   ohne   Markierungen für die Buchstaben"));
        // The Schrift group has exactly four items, indexes 0 to 3: item 3 exists and item 4 does
        // not.
        QVERIFY(group_item(*a.dialog, "Schrift", 3));
        QVERIFY(!group_item(*a.dialog, "Schrift", 4));
        // Every label is whole on its panel.
        for (QLabel* label : a.dialog->findChildren<QLabel*>())
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(label->objectName()));
    }

    void opening_reads_the_options_data()
    {
        QTest::addColumn<QByteArray>("kvt");
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<int>("lines");
        // Rows pair a settings file with the four option values and the page line count,
        // seitenzeilen. The count follows Groesse: 0 gives 11 lines, 1 gives 9, 2 gives 7. Here
        // the "lok" values follow a "tn" section and still are found.
        QTest::newRow("Abschnitt in Zeile 3") << QByteArray("tn\r\n1 0 0\r\nlok\r\n2 1 1 0\r\n") << QList<int>{2, 1, 1, 0} << 9;
        QTest::newRow("20 mm, ohne Punkte") << QByteArray("lok\r\n3 2 0 1\r\n") << QList<int>{3, 2, 0, 1} << 7;
        // With no file at all, every option is 0, there are 11 lines, and no error box appears.
        QTest::newRow("Datei fehlt") << QByteArray() << QList<int>{0, 0, 0, 0} << 11;
        // Only a damaged file holds these: each option is brought to the nearest value it takes.
        QTest::newRow("Werte ausserhalb") << QByteArray("lok\r\n9 -3 5 2\r\n") << QList<int>{3, 0, 1, 1} << 11;
        // Groesse 77 becomes the largest item, 2, giving 7 lines. Every negative value becomes 0.
        QTest::newRow("riesige Groesse") << QByteArray("lok\r\n-1 77 -1 -9\r\n") << QList<int>{0, 2, 0, 0} << 7;
    }
    void opening_reads_the_options()
    {
        QFETCH(QByteArray, kvt);
        QFETCH(QList<int>, options);
        QFETCH(int, lines);
        dialog_rig a(kvt);
        // Records the error boxes raised while it lives. It has to exist before open, because the
        // file is read there.
        error_box_recorder errors;
        QVERIFY(a.open());
        QVERIFY(errors.texts.isEmpty());
        QVERIFY(a.at_step_1());
        QVERIFY(!a.button("Button2")->isEnabled());
        const shared_state& s = *a.state;
        // The stored values and the checked radio buttons must both match the expected options.
        QCOMPARE((QList<int>{s.Schrift, s.Groesse, s.obendruck, s.bpunkte}), options);
        QCOMPARE((QList<int>{a.chosen("Schrift"), a.chosen("Groesse"), a.chosen("obendruck"), a.chosen("bpunkte")}),
                 options);
        QCOMPARE(s.seitenzeilen, lines);
        // After opening, the cancel button "abbrechen" has the focus.
        QCOMPARE(a.button("Button1"), QApplication::focusWidget());
    }

    void read_error_shows_the_error_box()
    {
        // The "x" in the Groesse field is not a number.
        dialog_rig a("lok\r\n1 x 0 0\r\n");
        error_box_recorder errors;
        QVERIFY(a.open());
        QCOMPARE(errors.texts, QStringList{QString::fromUtf8("Ungültige numerische Eingabe.")});
        QVERIFY(a.at_step_1());
        // Schrift, read before the bad field, keeps its value 1.
        QCOMPARE(a.state->Schrift, 1);
        QCOMPARE(a.chosen("Schrift"), 1);
        QVERIFY(!a.button("Button2")->isEnabled());
    }

    // Eine kvt.ina, die sich öffnen, aber nicht lesen lässt (die eigene Speicherdatei des
    // Prozesses scheitert bei jedem Lesen mit EIO, wie eine defekte Platte): Fehlerbox, und
    // "&weiter" schreibt die Datei nicht aus einem halben Puffer neu.
    void read_error_after_opening_writes_nothing()
    {
        dialog_rig a;
        QVERIFY(QFile::link("/proc/self/mem", a.folder.path() + "/kvt.ina"));
        error_box_recorder errors;
        QVERIFY(a.open());
        // The read error is shown once when the dialog opens.
        QCOMPARE(errors.texts, QStringList{"E/A-Fehler 1005."});
        a.next_step();
        // Pressing weiter reads again, shows the same box a second time, and stays in step 1.
        QCOMPARE(errors.texts, (QStringList{"E/A-Fehler 1005.", "E/A-Fehler 1005."}));
        QVERIFY(a.at_step_1());
        // The link is left as it was, and no temporary or backup file appears beside it.
        QCOMPARE(QFileInfo(a.folder.path() + "/kvt.ina").symLinkTarget(), QString("/proc/self/mem"));
        QCOMPARE(QDir(a.folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"kvt.ina"});
    }

    void click_sets_the_option_and_the_measures_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<int>("script_height");
        // script_height is the memo font's ascent plus descent in pixels: 40 at 10 mm, 50 at 15 mm
        // and 61 at 20 mm. Only Groesse changes it, so the other groups keep 40.
        QTest::newRow("Schrift 3") << "Schrift" << 3 << QList<int>{3, 0, 0, 0} << 40;
        QTest::newRow("Groesse 20 mm") << "Groesse" << 2 << QList<int>{0, 2, 0, 0} << 61;
        QTest::newRow("Groesse 15 mm") << "Groesse" << 1 << QList<int>{0, 1, 0, 0} << 50;
        QTest::newRow("Kopf gedruckt") << "obendruck" << 1 << QList<int>{0, 0, 1, 0} << 40;
        QTest::newRow("ohne Punkte") << "bpunkte" << 1 << QList<int>{0, 0, 0, 1} << 40;
    }
    void click_sets_the_option_and_the_measures()
    {
        QFETCH(QString, group);
        QFETCH(int, index);
        QFETCH(QList<int>, options);
        QFETCH(int, script_height);
        dialog_rig a;
        QVERIFY(a.open());
        QRadioButton* choice = group_item(*a.dialog, qPrintable(group), index);
        // Clicking 8 pixels in, at half height, hits the button whatever the width of its text.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        const shared_state& s = *a.state;
        QCOMPARE((QList<int>{s.Schrift, s.Groesse, s.obendruck, s.bpunkte}), options);
        QCOMPARE(a.chosen(qPrintable(group)), index);
        const QFontMetricsF metrics(a.memo()->font());
        // A tolerance under one pixel. On failure, the message shows the font's height.
        QVERIFY2(std::abs(metrics.ascent() + metrics.descent() - script_height) < 1.0, qPrintable(QString::number(metrics.height())));
    }

    // Arrow keys in a radio group pick the next item like a click.
    void arrow_key_chooses_the_size()
    {
        dialog_rig a;
        QVERIFY(a.open());
        group_item(*a.dialog, "Groesse", 0)->setFocus();
        // Down moves the focus and the choice from item 0 to item 1, as a click would. Groesse 1
        // then gives 9 page lines and sets breite[1] to 30.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(a.state->Groesse, 1);
        QCOMPARE(a.state->seitenzeilen, 9);
        QCOMPARE(a.state->breite[1], 30);
    }

    void tab_order()
    {
        // With options 1 2 1 0, Tab reaches only the checked item of each group, so the focus
        // names end in the chosen indexes. Button5 sits between Groesse and obendruck.
        dialog_rig a("lok\r\n1 2 1 0\r\n");
        QVERIFY(a.open());
        QStringList row{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            row << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(row, (QStringList{"Button1", "Schrift_1", "Groesse_2", "Button5", "obendruck_1", "bpunkte_0"}));
        // Entering step 2 puts the focus in the memo.
        a.next_step();
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Memo1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Button2 is disabled while the memo is empty, so Tab goes straight from Memo1 to Button1.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));
        QTest::keyClicks(a.memo(), "x");  // a disabled "drucken" takes no focus
        // With Button2 now enabled, going backwards from Button1 gives Memo1, Button2, Button1:
        // three presses come full circle.
        QStringList backwards;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backwards << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(backwards, (QStringList{"Memo1", "Button2", "Button1"}));
    }

    // Enter and Space press the focused button; Enter on a radio item presses nothing.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Eingabetaste") << int(Qt::Key_Return);
        QTest::newRow("Leertaste") << int(Qt::Key_Space);
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(int, key);
        dialog_rig a;
        QVERIFY(a.open());
        group_item(*a.dialog, "Schrift", 0)->setFocus();
        // Return on a radio item neither closes the dialog nor advances it. Return is sent here in
        // both rows, and the row's key is used only on Button5.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(a.at_step_1());
        QVERIFY(a.dialog->isVisible());
        a.button("Button5")->setFocus();
        // Return and Space both press the focused Button5 and lead to step 2.
        QTest::keyClick(a.button("Button5"), Qt::Key(key));
        QVERIFY(a.at_step_2());
    }

    void next_stores_and_shows_step_2()
    {
        // Besides the lok values, the file holds other lines. Storing must change only the values
        // line and keep the rest, the line order and the CR LF endings.
        const QByteArray before("Zorbel\r\nlok\r\n0 0 0 0\r\ntn\r\n1 1 1\r\n");
        dialog_rig a(before);
        QVERIFY(a.open());
        QRadioButton* large = group_item(*a.dialog, "Groesse", 2);
        QTest::mouseClick(large, Qt::LeftButton, {}, QPoint(8, large->height() / 2));
        QCOMPARE(a.folder.read("kvt.ina"), before);  // a click stores nothing
        a.next_step();
        QCOMPARE(a.folder.read("kvt.ina"), QByteArray("Zorbel\r\nlok\r\n0 2 0 0\r\ntn\r\n1 1 1\r\n"));
        QVERIFY(a.at_step_2());
        // In step 2, Panel2 stands at (1, 1) and not at its design place (0, 56).
        QCOMPARE(control(*a.dialog, "Panel2")->pos(), QPoint(1, 1));
        // The cancel button stays visible in both steps.
        QVERIFY(a.button("Button1")->isVisible());
        QCOMPARE(QApplication::focusWidget(), a.memo());
        // Printing is disabled while the memo is empty.
        QVERIFY(!a.button("Button2")->isEnabled());
    }

    void next_writes_clamped_values()
    {
        dialog_rig a("lok\r\n9 -3 5 2\r\n");
        QVERIFY(a.open());
        a.next_step();
        // The clamped values from opening are what gets written: 9 -3 5 2 is stored as 3 0 1 1.
        QCOMPARE(a.folder.read("kvt.ina"), QByteArray("lok\r\n3 0 1 1\r\n"));
    }

    void next_without_a_file_creates_it()
    {
        dialog_rig a;
        QVERIFY(a.open());
        QTest::mouseClick(a.button("Button5"), Qt::LeftButton);
        // Without a file, the new file holds only the values line, with no "lok" line before it.
        QCOMPARE(a.folder.read("kvt.ina"), QByteArray("0 0 0 0\r\n"));
        QVERIFY(a.at_step_2());
    }

    void write_error_stays_in_step_1()
    {
        dialog_rig a("lok\r\n1 1 0 0\r\n");
        error_box_recorder errors;
        QVERIFY(a.open());
        // The settings file's place is taken by a folder: it cannot be rewritten.
        QFile::remove(a.folder.path() + "/kvt.ina");
        QDir(a.folder.path()).mkdir("kvt.ina");
        a.next_step();
        // Exactly one error box appears, and the dialog stays in step 1 instead of showing step 2.
        QCOMPARE(errors.texts.size(), 1);
        QVERIFY(a.at_step_1());
    }

    void printing_only_with_text_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("active");
        // Any character enables printing, even a blank, a line break or a digit. Only an empty
        // memo keeps it disabled.
        QTest::newRow("Buchstabe") << "a" << true;
        QTest::newRow("Leerzeichen") << " " << true;
        QTest::newRow("Zeilenumbruch") << "\n" << true;
        QTest::newRow("Ziffer") << "7" << true;
        QTest::newRow("nichts") << "" << false;
    }
    void printing_only_with_text()
    {
        QFETCH(QString, input);
        QFETCH(bool, active);
        dialog_rig a;
        QVERIFY(a.open());
        a.next_step();
        if (input == "\n") {
            // A line break is typed as the Enter key, and the memo then holds exactly one "\n".
            QTest::keyClick(a.memo(), Qt::Key_Return);
            QCOMPARE(a.memo()->toPlainText(), QString("\n"));
        }
        else
            QTest::keyClicks(a.memo(), input);
        QCOMPARE(a.button("Button2")->isEnabled(), active);
        if (active) {
            // Removing all text disables printing again.
            a.memo()->selectAll();
            QTest::keyClick(a.memo(), Qt::Key_Backspace);
            QVERIFY(!a.button("Button2")->isEnabled());
        }
    }

    void esc_and_cancel_close_data()
    {
        QTest::addColumn<bool>("at_step_2");
        QTest::addColumn<bool>("esc");
        QTest::newRow("Esc in Schritt 1") << false << true;
        QTest::newRow("Esc in Schritt 2") << true << true;
        QTest::newRow("abbrechen in Schritt 2") << true << false;
    }
    void esc_and_cancel_close()
    {
        QFETCH(bool, at_step_2);
        QFETCH(bool, esc);
        dialog_rig a("lok\r\n0 0 0 0\r\n");
        QVERIFY(a.open());
        // Esc counts as pressing Button1: in every row the spy sees exactly one click.
        QSignalSpy pressed(a.button("Button1"), &QPushButton::clicked);
        QRadioButton* print = group_item(*a.dialog, "Schrift", 3);
        QTest::mouseClick(print, Qt::LeftButton, {}, QPoint(8, print->height() / 2));
        if (at_step_2)
            a.next_step();
        if (esc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(a.button("Button1"), Qt::LeftButton);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(!a.dialog->isVisible());
        QCOMPARE(a.state->Schrift, 3);  // stays in the run
        // The file changes only when step 2 was reached, because weiter stores the options. Esc in
        // step 1 leaves the file as it was.
        QCOMPARE(a.folder.read("kvt.ina"), QByteArray(at_step_2 ? "lok\r\n3 0 0 0\r\n" : "lok\r\n0 0 0 0\r\n"));
        // Closing starts no print job.
        QCOMPARE(a.printer.documents, 0);
    }

    void reopening_keeps_the_text()
    {
        dialog_rig a("lok\r\n0 1 0 0\r\n");
        QVERIFY(a.open());
        QRadioButton* small = group_item(*a.dialog, "Groesse", 0);
        QTest::mouseClick(small, Qt::LeftButton, {}, QPoint(8, small->height() / 2));
        a.next_step();
        QTest::keyClicks(a.memo(), "Hallo");
        QVERIFY(a.button("Button2")->isEnabled());
        // Esc typed in the memo closes the dialog.
        QTest::keyClick(a.memo(), Qt::Key_Escape);
        QVERIFY(!a.dialog->isVisible());
        a.folder.write("kvt.ina", "lok\r\n2 2 1 1\r\n");  // changed between the openings
        QVERIFY(a.open());
        // Reopening always starts in step 1 with printing disabled, even though the memo still
        // holds text.
        QVERIFY(a.at_step_1());
        QVERIFY(!a.button("Button2")->isEnabled());
        QCOMPARE(a.memo()->toPlainText(), QString("Hallo"));
        // The options come from the rewritten file, not from the previous opening.
        QCOMPARE(a.state->Groesse, 2);
        QCOMPARE(a.chosen("Schrift"), 2);
        a.next_step();
        // Back in step 2, the kept text enables printing at once.
        QVERIFY(a.button("Button2")->isEnabled());
    }

    // Options changed and abandoned stay in the run until the next opening reads the file.
    void cancelled_options_are_not_stored()
    {
        dialog_rig a("lok\r\n0 0 0 0\r\n");
        QVERIFY(a.open());
        QRadioButton* without = group_item(*a.dialog, "bpunkte", 1);
        QTest::mouseClick(without, Qt::LeftButton, {}, QPoint(8, without->height() / 2));
        QTest::keyClick(a.dialog.get(), Qt::Key_Escape);
        // The cancelled choice is still in the state for this run.
        QCOMPARE(a.state->bpunkte, 1);
        QVERIFY(a.open());
        // Reopening reads the file, which Esc never rewrote, so bpunkte is 0 again.
        QCOMPARE(a.state->bpunkte, 0);
        QCOMPARE(a.chosen("bpunkte"), 0);
    }

    void printing_draws_the_page_and_closes()
    {
        // obendruck 1: the typed text is also printed at the head of the page.
        dialog_rig a("lok\r\n0 0 1 0\r\n");
        QVERIFY(a.open());
        a.next_step();
        QTest::keyClicks(a.memo(), "Hallo Welt");
        QTest::keyClick(a.memo(), Qt::Key_Return);
        QTest::keyClicks(a.memo(), "3 Affen");
        // Alt+D presses Button2 ("&drucken"). Printing one document closes the dialog.
        QVERIFY(a.access_key(Qt::Key_D, "Button2"));
        QVERIFY(!a.dialog->isVisible());
        QCOMPARE(a.printer.documents, 1);
        const QStringList commands = to_list(a.printer.page.operations);
        QCOMPARE(commands.first(), QString("BeginDoc()"));
        QCOMPARE(commands.last(), QString("EndDoc()"));
        // Head lines start at x 200, and the first two are 80 apart in y: -230 and -310.
        QVERIFY(commands.contains("TextOut(200,-230,Hallo Welt)"));
        QVERIFY(commands.contains("TextOut(200,-310,3 Affen)"));
        // The outlines of the first text line lie at y -1240 and those of the second at -1380. The
        // word "Hallo" ends at x 358 and "Welt" starts 33 later, at 391.
        QVERIFY(commands.contains("LineTo(358,-1240)"));  // Hallo ends at 358
        QVERIFY(commands.contains("MoveTo(391,-1240)"));  // Welt after one gap
        // "3 Affen": the digit and the blank are two gaps before A.
        QVERIFY(commands.contains(QString("MoveTo(%1,-1380)").arg(200 + 33 + 33)));
    }

    void printer_failure_keeps_the_dialog_open()
    {
        dialog_rig a;
        // Printing fails before any document starts.
        error_box_recorder errors;
        QVERIFY(a.open());
        a.next_step();
        QTest::keyClicks(a.memo(), "Hallo");
        a.printer.fail_begin = true;
        QTest::mouseClick(a.button("Button2"), Qt::LeftButton);
        // The failure shows this one error box, and the dialog stays open in step 2 with the text
        // kept.
        QCOMPARE(errors.texts, QStringList{QString::fromUtf8("Zur Zeit ist kein Standarddrucker gewählt.")});
        QVERIFY(a.dialog->isVisible());
        QVERIFY(a.at_step_2());
        QCOMPARE(a.memo()->toPlainText(), QString("Hallo"));
        QCOMPARE(a.printer.documents, 0);
    }

    // The box shows exactly the lines a page takes: the last whole, the next not at all.
    void box_shows_the_page_lines_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("lines");
        // The rows pair a Groesse index with the page line count it gives: 0 gives 11, 1 gives 9,
        // 2 gives 7.
        QTest::newRow("10 mm") << 0 << 11;
        QTest::newRow("15 mm") << 1 << 9;
        QTest::newRow("20 mm") << 2 << 7;
    }
    void box_shows_the_page_lines()
    {
        QFETCH(int, size);
        QFETCH(int, lines);
        // The file is built from the row; size 1 gives "lok\r\n0 1 0 0\r\n".
        dialog_rig a(QByteArray("lok\r\n0 ") + QByteArray::number(size) + " 0 0\r\n");
        QVERIFY(a.open());
        a.next_step();
        // The highest accents and the deepest descenders the code page has.
        const QString probe = QString(QChar(0xC9)) + QChar(0xC4) + QChar(0xC5) + " gjpqy" + QChar(0xDF) + "|";
        // Puts the probe on the given zero-based line by writing that many line breaks before it,
        // then types and erases a blank at its end. It hides the caret and grabs the viewport in
        // grayscale, returning the first and last pixel rows darker than 160. Both are -1 when
        // nothing dark shows.
        const auto ink = [&a](int line, const QString& text) {
            a.memo()->setPlainText(QString(line, '\n') + text);
            a.memo()->moveCursor(QTextCursor::Start);
            QTest::keyClick(a.memo(), Qt::Key_End);  // typing keeps the lines' pitch
            QTest::keyClick(a.memo(), Qt::Key_Space);
            QTest::keyClick(a.memo(), Qt::Key_Backspace);
            a.memo()->moveCursor(QTextCursor::Start);
            a.memo()->setCursorWidth(0);  // no caret in the picture
            const QImage picture = a.memo()->viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
            int top = -1, bottom = -1;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qGray(picture.pixel(x, y)) < 160) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                    }
            return std::pair(top, bottom);
        };
        // Line index lines - 1 is the last line a page takes, and index lines is the first it does
        // not.
        const auto [top1, bottom1] = ink(0, probe);
        const auto [obenN, untenN] = ink(lines - 1, probe);
        const auto [obenN1, untenN1] = ink(lines, probe);
        a.memo()->setCursorWidth(1);
        QVERIFY(top1 >= 0);
        // Line N shows whole: as high as line 1, at its place N - 1 pitches lower.
        QCOMPARE(untenN - obenN, bottom1 - top1);
        // The pitch follows seitenzeilen: 11 lines give 40, 9 give 50, 7 give 61, the same heights
        // the click test checks.
        const int spacing = a.state->seitenzeilen == 11 ? 40 : a.state->seitenzeilen == 9 ? 50 : 61;
        QCOMPARE(obenN - top1, (lines - 1) * spacing);
        // Line N + 1 shows not even in part.
        QCOMPARE(obenN1, -1);
        // The cursor was moved to the start, so the view is not scrolled.
        QCOMPARE(a.memo()->verticalScrollBar()->value(), 0);
        // No scroll bars; the box keeps its size.
        QVERIFY(!a.memo()->verticalScrollBar()->isVisible());
        // The box keeps its design size.
        QCOMPARE(a.memo()->size(), QSize(721, 465));
        // The lines follow each other at the font's cell height, as the page's lines are counted.
        const QRectF next = line_rect(a.memo(), lines);
        const QRectF last = line_rect(a.memo(), lines - 1);
        QCOMPARE(qRound(next.top() - last.top()), spacing);
    }

    // Pasted text arrives as plain text, CR LF as one line break, and pasted and typed lines
    // keep the pitch of the box.
    void pasting_and_empty_lines()
    {
        dialog_rig a;
        QVERIFY(a.open());
        a.next_step();
        QTest::keyClick(a.memo(), Qt::Key_Return);
        QTest::keyClick(a.memo(), Qt::Key_Return);
        // After setMimeData, the clipboard owns the data object.
        auto* data = new QMimeData;
        data->setHtml("<b>Fett</b><br>zwei");
        data->setText("Fett\r\nzwei");
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(a.memo(), Qt::Key_V, Qt::ControlModifier);
        // Only the plain text arrives, without the bold. CR LF yields one break, so there is no
        // empty line between Fett and zwei.
        QCOMPARE(a.memo()->toPlainText(), QString("\n\nFett\nzwei"));
        QVERIFY(a.button("Button2")->isEnabled());
        QCOMPARE(qRound(line_rect(a.memo(), 3).top() - line_rect(a.memo(), 0).top()), 3 * 40);
        // Empty lines appear as empty strings, one for each line shown.
        QCOMPARE(display_lines(*a.memo()), (std::vector<std::string>{"", "", "Fett", "zwei"}));
    }

    // Typing past the last line scrolls by whole lines; back at the start, the first line is
    // at the top again, exactly as before.
    void scrolling_in_whole_lines()
    {
        dialog_rig a;
        QVERIFY(a.open());
        a.next_step();
        QScrollBar* bar = a.memo()->verticalScrollBar();
        // Fifteen lines are more than the 11 the box shows at 10 mm. After every Enter, the scroll
        // position stays a multiple of the 40-pixel pitch.
        for (int i = 0; i < 15; ++i) {
            QTest::keyClicks(a.memo(), QString("Zeile %1").arg(i));
            QTest::keyClick(a.memo(), Qt::Key_Return);
            QCOMPARE(bar->value() % 40, 0);
        }
        QVERIFY(bar->value() > 0);
        // The caret's line is in view at the bottom.
        QVERIFY(a.memo()->cursorRect().bottom() <= a.memo()->viewport()->height());
        QTest::keyClick(a.memo(), Qt::Key_Home, Qt::ControlModifier);
        // Ctrl+Home returns the view to the very top.
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(a.memo(), Qt::Key_Down);
        QCOMPARE(bar->value(), 0);
    }

    // A paragraph wider than the box becomes several display lines, and the page takes them
    // as the box shows them, only the first seitenzeilen.
    void wrapped_as_shown()
    {
        dialog_rig a("lok\r\n0 2 1 0\r\n");  // 20 mm: 7 lines
        QVERIFY(a.open());
        a.next_step();
        QString paragraph;
        // Each word is "Wort", a letter cycling a to z, and a blank. That is 6 characters each,
        // 240 in all.
        for (int i = 0; i < 40; ++i)
            paragraph += QString("Wort%1 ").arg(QChar('a' + i % 26));
        a.memo()->setPlainText(paragraph);
        // display_lines returns the text split as the box shows it. At 20 mm, more than 7 lines
        // are expected.
        const std::vector<std::string> lines = display_lines(*a.memo());
        QVERIFY(lines.size() > 7);
        for (const std::string& z : lines)
            QVERIFY(z.size() < std::size_t(paragraph.size()));
        // Joined together, the display lines give the paragraph back exactly, so the blank at each
        // wrap point stays at the end of a line.
        QCOMPARE(QString::fromStdString(std::accumulate(lines.begin(), lines.end(), std::string())), paragraph);
        // Each display line is as wide as the box allows: the first word of the next line
        // would not have fitted.
        const QFontMetricsF metrics(a.memo()->font());
        // The usable width is the viewport minus the document margin on both sides.
        const qreal width = a.memo()->viewport()->width() - 2 * a.memo()->document()->documentMargin();
        QVERIFY(metrics.horizontalAdvance(from_cp1252(lines[0]).trimmed() + " " + from_cp1252(lines[1]).section(' ', 0, 0)) > width);
        // obendruck is 1, so the display lines are also printed at the head of the page.
        QTest::mouseClick(a.button("Button2"), Qt::LeftButton);
        const QStringList commands = to_list(a.printer.page.operations);
        // Keeps TextOut commands at x 200 whose y begins -23 to -29 or -3 to -9. This covers the
        // seven head rows at 20 mm: -230, -350 and so on down to -950, 120 apart.
        QStringList head = commands.filter(QRegularExpression("^TextOut\\(200,-(2[3-9]|[3-9])"));
        QCOMPARE(head.size(), 7);
        for (int c = 0; c < 7; ++c)
            QCOMPARE(head[c], QString("TextOut(200,%1,%2)").arg(-230 - c * 120).arg(from_cp1252(lines[c])));
        // The 8th display line is no outline line: nothing below line 7's descender line.
        for (const QString& command : commands.filter("To("))
            QVERIFY2(command.section(',', 1).chopped(1).toInt() >= -2680 - 60, qPrintable(command));
    }
};

// A screen as large as a classroom monitor: the windows stand at their design places.
int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_worksheet_dialog test;
    // qExec runs each private slot in turn, feeding each one the rows of its _data slot.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_worksheet_dialog.moc"
