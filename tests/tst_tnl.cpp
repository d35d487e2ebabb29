// The exercise set-up dialog driven offscreen: activation with and without settings, the
// enable rules of the two start buttons, the start sequence and its failures.

#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <memory>

#include "tests/fixed_clock.h"
#include "app/program.h"
#include "app/shared_state.h"
#include "ui/controls.h"
#include "surface/canvas_widget.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "typing/tnl_dialog.h"
#include "typing/tnp_dialog.h"
#include "typing/tns_window.h"

namespace {

// A clock that stands still and a recording printer, in place before the windows exist.
struct still_clock_and_printer {
    // As the first base of rig, these members are constructed before program_in_folder's and
    // destroyed after them. The clock's time value is the start time the start tests later expect.
    // Tests that need it to move call set_time on this member.
    fixed_clock clock{0.375, "17.12.2026"};
    // Declared after the clock it is built from, so that clock already exists when it is
    // constructed, and it is destroyed before the clock.
    scoped_clock clock_in_use{clock};
    // Tests read documents and page.operations from this printer and set fail_begin on it to make
    // printing fail.
    recording_printer printer;
    scoped_printer printer_in_use{printer};
};

// The program's windows in a fresh working folder as the data folder, with a clock that
// stands still, a recording printer and the error box recorder.
struct rig : still_clock_and_printer, program_in_folder {
    // Shows the dialog without blocking, as the main window's modal show would.
    bool show()
    {
        // open() returns at once instead of running a nested loop as exec() would, so the test
        // keeps control while the dialog is up. The result is what wait_until_active reports for
        // the dialog, and callers wrap it in QVERIFY.
        tnl.open();
        tnl.activateWindow();
        return wait_until_active(&tnl);
    }
    // Types as a keyboard would, umlauts and typographic quotes included.
    void type(const QString& text)
    {
        // Characters below 0x80 go through keyClick as a Latin-1 char, which maps to a key.
        // Anything from 0x80 up has no such key, so it is sent as a key event that carries the
        // character as text, with Qt::Key_unknown. Example: 'a' takes the first branch and 'ä'
        // (0xE4) the second.
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(control<QTextEdit>(tnl, "Memo1"), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, control<QTextEdit>(tnl, "Memo1"), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
};

// What the typing window found when it came up, and then closes it as if the exercise ended.
struct typing_window_seen {
    // Stays false until the closer's timer sees the typing window. The failure tests check it to
    // prove that no exercise began.
    bool shown = false;
    // The numeric fields start at -1, so any value a test compares must have been copied at the
    // moment the typing window was up.
    int ribox_left = -1;
    double startzeit = -1;
    int textzeilen = -1;
    int prints = -1;
};

// Polls from the event loop every 10 ms, so it catches the typing window while it is up, whichever
// call shows it. The lambda holds references to u and seen, so both must outlive the returned
// timer. In every test the closer is declared after u, so it is destroyed first.
std::unique_ptr<QTimer> typing_window_closer(rig& u, typing_window_seen& seen)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    // The raw timer pointer stays valid inside the lambda because the connection, and the lambda
    // with it, is dropped when the timer is destroyed.
    QObject::connect(timer.get(), &QTimer::timeout, [&u, &seen, t = timer.get()] {
        // Ticks before the window appears do nothing and the timer keeps running. If it never
        // appears, seen.shown stays false. A later start in the same test is still caught by this
        // same timer.
        if (!u.tns.isVisible())
            return;
        // Stopped before recording, so later ticks cannot record a second time while done(0) is
        // handled.
        t->stop();
        seen.shown = true;
        // Where ribox stands depends, in the start test rows, only on whether any change option is
        // chosen: 220 with none and 456 otherwise.
        seen.ribox_left = control<canvas_widget>(u.tns, "ribox")->x();
        seen.startzeit = u.state.startzeit;
        seen.textzeilen = u.state.textzeilen;
        // The printer's document count at this moment tells whether a sheet was printed before the
        // exercise began.
        seen.prints = u.printer.documents;
        // Ends the typing window as if the exercise had finished. The tests then expect the set-up
        // dialog to close itself too.
        u.tns.done(0);
    });
    timer->start();
    return timer;
}

}  // namespace

// Every test builds its own rig, so no window, file or state carries over from one test to the
// next. Each _data slot feeds rows to the test slot of the same name.
class tst_tnl : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        // Button1 sits directly on the TNL dialog, while the other start buttons sit inside
        // Panel2. The parent check catches a control moved between panels even when its numbers
        // still match.
        QTest::newRow("Button1") << "Button1" << "TNL" << QRect(936, 568, 140, 45);
        QTest::newRow("Panel2") << "Panel2" << "TNL" << QRect(13, 8, 908, 713);
        QTest::newRow("Memo2") << "Memo2" << "Panel2" << QRect(8, 8, 201, 433);
        QTest::newRow("Memo1") << "Memo1" << "Panel2" << QRect(216, 10, 681, 433);
        QTest::newRow("Panel1") << "Panel1" << "Panel2" << QRect(8, 448, 889, 185);
        QTest::newRow("Label2") << "Label2" << "Panel1" << QRect(22, 11, 754, 22);
        QTest::newRow("Label1") << "Label1" << "Panel1" << QRect(22, 43, 521, 22);
        QTest::newRow("textvar") << "textvar" << "Panel1" << QRect(24, 69, 369, 105);
        QTest::newRow("Leerzeichen") << "Leerzeichen" << "Panel1" << QRect(424, 80, 193, 89);
        QTest::newRow("Satzzeichen") << "Satzzeichen" << "Panel1" << QRect(648, 80, 193, 89);
        QTest::newRow("Button3") << "Button3" << "Panel2" << QRect(32, 664, 401, 33);
        QTest::newRow("Button2") << "Button2" << "Panel2" << QRect(640, 664, 233, 33);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        rig u;
        // The lookup is by object name, so a renamed control fails at the QVERIFY below rather
        // than crashing.
        auto* widget = find_control(u.tnl, name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        // On failure the message prints the geometry the widget actually has.
        QVERIFY2(sits_at(*widget, geometry), qPrintable(QDebug::toString(widget->geometry())));
    }

    void texts_and_fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        // Rows are keyed by object name. Radio items are named after their group plus an
        // underscore and index, such as textvar_2.
        QTest::addColumn<int>("em");  // character height in pixels
        QTest::newRow("Button1") << "Button1" << "&Ende" << "Liberation Sans" << 19;
        // The '&' marks the access key: "&beginnen" gives Alt+B and "&drucken" gives Alt+D, the
        // key combinations the start tests press.
        QTest::newRow("Button2") << "Button2" << QString::fromUtf8("mit der Übung &beginnen") << "Liberation Sans" << 19;
        QTest::newRow("Button3") << "Button3" << QString::fromUtf8("Arbeitsvorlage &drucken und Übung beginnen")
                                 << "Liberation Sans" << 19;
        QTest::newRow("Label2") << "Label2"
                                << QString::fromUtf8("Korrekte (unveränderte) Textvorlagen  werden nach jeder richtigen "
                                                     "Eingabe ausgeblendet.")
                                << "Liberation Sans" << 19;
        QTest::newRow("Label1") << "Label1" << QString::fromUtf8("Vorlagen mit Veränderungen bleiben daneben immer sichtbar.")
                                << "Liberation Sans" << 19;
        // Memo1 starts empty and uses the monospaced family at a larger size than every other
        // control.
        QTest::newRow("Memo1") << "Memo1" << "" << "Liberation Mono" << 35;
        QTest::newRow("Memo2") << "Memo2"
                               << QString::fromUtf8("Tippen Sie \nmaximal \n10 Zeilen \nText \nfehlerfrei ein, \noder \n"
                                                    "übernehmen \nSie Text \naus der \nZwischenablage \n")
                               << "Liberation Sans" << 24;
        QTest::newRow("Leerzeichen") << "Leerzeichen" << "Leerzeichen" << "Liberation Sans" << 19;
        QTest::newRow("Satzzeichen") << "Satzzeichen" << "Satzzeichen" << "Liberation Sans" << 19;
        // The item texts begin with blanks, and these must match exactly.
        QTest::newRow("textvar item 2") << "textvar_2" << QString::fromUtf8(" alles in Großbuchstaben verwandeln")
                                        << "Liberation Sans" << 19;
        QTest::newRow("textvar item 0") << "textvar_0" << QString::fromUtf8(" keine Änderung der Buchstaben")
                                        << "Liberation Sans" << 19;
        QTest::newRow("Leerzeichen item 1") << "Leerzeichen_1" << "  entfernen" << "Liberation Sans" << 19;
        QTest::newRow("Satzzeichen item 0") << "Satzzeichen_0" << "  beibehalten" << "Liberation Sans" << 19;
    }
    void texts_and_fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, em);
        rig u;
        auto* widget = find_control(u.tnl, name);
        QVERIFY(widget);
        QString shown;
        // Radio items are QAbstractButtons and take the first branch. A widget that matches no
        // cast leaves shown empty, which passes only if the expected text is empty too.
        if (auto* b = qobject_cast<QAbstractButton*>(widget))
            shown = b->text();
        else if (auto* l = qobject_cast<QLabel*>(widget))
            shown = l->text();
        else if (auto* m = qobject_cast<QTextEdit*>(widget))
            shown = m->toPlainText();
        else if (auto* g = qobject_cast<QGroupBox*>(widget))
            shown = g->title();
        QCOMPARE(shown, text);
        // QFontInfo describes the font actually matched on this system, so a family that is not
        // installed fails here even if font() names it.
        const QFontInfo info(widget->font());
        QCOMPARE(info.family(), family);
        QCOMPARE(info.pixelSize(), em);
    }

    void window_and_boxes()
    {
        rig u;
        QCOMPARE(u.tnl.windowTitle(), QString("TNL"));
        // The dialog is expected maximized; the layout rows still check geometry relative to each
        // parent.
        QVERIFY(u.tnl.windowState() & Qt::WindowMaximized);
        QVERIFY(control<QTextEdit>(u.tnl, "Memo2")->isReadOnly());
        QVERIFY(!control<QTextEdit>(u.tnl, "Memo1")->isReadOnly());
        QVERIFY(!control<QTextEdit>(u.tnl, "Memo1")->acceptRichText());
        // Wrapping at the widget's width, together with no scroll bars, makes the visible display
        // lines what only_the_first_ten_display_lines_count counts.
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(control<radio_group>(u.tnl, "textvar")->title().isEmpty());
        // Three textvar items give indexes 0 to 2, and two Leerzeichen items give 0 to 1. These
        // bounds are what the too-large values clamp to.
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_count(), 3);
        QCOMPARE(control<radio_group>(u.tnl, "Leerzeichen")->item_count(), 2);
    }

    void tab_order_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        // A radio group is one tab stop: its chosen item, or its first while none is chosen.
        QTest::newRow("nothing chosen") << QByteArray()
                                        << QStringList{"Button1", "Memo1", "Button2", "Memo2", "textvar_0",
                                                       "Leerzeichen_0", "Satzzeichen_0", "Button3", "Button1"};
        // Line "2 1 0" after "tn" chooses textvar_2, Leerzeichen_1 and Satzzeichen_0, and these
        // chosen items become the group tab stops. The last entry, Button1 again, shows that the
        // chain wraps around.
        QTest::newRow("items chosen") << QByteArray("tn\r\n2 1 0\r\n")
                                      << QStringList{"Button1", "Memo1", "Button2", "Memo2", "textvar_2",
                                                     "Leerzeichen_1", "Satzzeichen_0", "Button3", "Button1"};
    }
    void tab_order()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        rig u;
        // An empty row writes no file at all, unlike the "empty file" row of the options test,
        // which writes a zero-length file.
        if (!file.isEmpty())
            u.folder.write("kvt.ina", file);
        QVERIFY(u.show());
        // Buttons are disabled after activation and would be skipped: enable them to see the chain.
        control<QPushButton>(u.tnl, "Button2")->setEnabled(true);
        control<QPushButton>(u.tnl, "Button3")->setEnabled(true);
        control<QPushButton>(u.tnl, "Button1")->setFocus();
        // The start widget is the first entry, so nine names need eight Tab presses: the loop runs
        // size minus one times.
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void first_activation_without_settings_file()
    {
        rig u;
        // Text set before showing, so the checks below show that activation disables both start
        // buttons even when Memo1 already holds text.
        control<QTextEdit>(u.tnl, "Memo1")->setPlainText("Schon da");
        QVERIFY(u.show());
        // Without a settings file no item is chosen, and each group reports -1.
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_index(), -1);
        QCOMPARE(control<radio_group>(u.tnl, "Leerzeichen")->item_index(), -1);
        QCOMPARE(control<radio_group>(u.tnl, "Satzzeichen")->item_index(), -1);
        for (const char* name : {"textvar_0", "textvar_1", "textvar_2", "Leerzeichen_0", "Satzzeichen_1"})
            QVERIFY(!control<QRadioButton>(u.tnl, name)->isChecked());
        // All options stay 0, and veraenderung is false, matching their sum of 0.
        QCOMPARE(u.state.textvar + u.state.Leerzeichen + u.state.Satzzeichen, 0);
        QVERIFY(!u.state.veraenderung);
        QVERIFY(!control<QPushButton>(u.tnl, "Button2")->isEnabled());
        QVERIFY(!control<QPushButton>(u.tnl, "Button3")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), control<QTextEdit>(u.tnl, "Memo1"));
        QVERIFY(u.boxes.texts.isEmpty());
        // Activation only reads the settings file and never creates it.
        QVERIFY(!QFile::exists(u.folder.path() + "/kvt.ina"));
    }

    void activation_reads_the_options_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("options");  // textvar, Leerzeichen, Satzzeichen
        QTest::addColumn<QList<int>>("shown");    // item indexes of the three groups
        QTest::addColumn<bool>("veraenderung");
        // Lines before "tn" are skipped, and only the line after it is read. In every row
        // veraenderung is true exactly when the three options add up to nonzero: here 1+0+1=2
        // gives true.
        QTest::newRow("after other lines") << QByteArray("lok\r\n0 1 0 0\r\ntn\r\n1 0 1\r\n") << QList<int>{1, 0, 1}
                                           << QList<int>{1, 0, 1} << true;
        QTest::newRow("all zero") << QByteArray("tn\r\n0 0 0\r\n") << QList<int>{0, 0, 0} << QList<int>{0, 0, 0}
                                  << false;
        // LF-only line ends are read the same as CRLF.
        QTest::newRow("LF line ends") << QByteArray("tn\n2 1 0\n") << QList<int>{2, 1, 0} << QList<int>{2, 1, 0}
                                      << true;
        // A zero-length file gives all zeros and no error box.
        QTest::newRow("empty file") << QByteArray() << QList<int>{0, 0, 0} << QList<int>{0, 0, 0} << false;
        // No item is shown, so none is clicked: the options keep the values read, which
        // count as a change.
        QTest::newRow("negative shows no item") << QByteArray("tn\r\n-1 -5 0\r\n") << QList<int>{-1, -5, 0}
                                                << QList<int>{-1, -1, 0} << true;
        // -1+1+0 is 0, so veraenderung is false although textvar is negative.
        QTest::newRow("negative values that add up to 0") << QByteArray("tn\r\n-1 1 0\r\n") << QList<int>{-1, 1, 0}
                                                          << QList<int>{-1, 1, 0} << false;
        // The group clamps 7 to its last index 2, 2 to 1 and 99 to 1. Because the shown item
        // changed, the group clicks and the options take the clamped values, unlike the negative
        // row.
        QTest::newRow("too large shows the last item") << QByteArray("tn\r\n7 2 99\r\n") << QList<int>{2, 1, 1}
                                                       << QList<int>{2, 1, 1} << true;
    }
    void activation_reads_the_options()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, options);
        QFETCH(QList<int>, shown);
        QFETCH(bool, veraenderung);
        rig u;
        // Written even when the row's bytes are empty, so a file always exists in these rows.
        u.folder.write("kvt.ina", file);
        // Memo1 holds text, yet both start buttons must still be disabled after activation.
        control<QTextEdit>(u.tnl, "Memo1")->setPlainText("Text vom letzten Mal");
        QVERIFY(u.show());
        QCOMPARE((QList<int>{u.state.textvar, u.state.Leerzeichen, u.state.Satzzeichen}), options);
        QCOMPARE((QList<int>{control<radio_group>(u.tnl, "textvar")->item_index(), control<radio_group>(u.tnl, "Leerzeichen")->item_index(),
                             control<radio_group>(u.tnl, "Satzzeichen")->item_index()}),
                 shown);
        QCOMPARE(u.state.veraenderung, veraenderung);
        QVERIFY(!control<QPushButton>(u.tnl, "Button2")->isEnabled());
        QVERIFY(!control<QPushButton>(u.tnl, "Button3")->isEnabled());
        QVERIFY(u.boxes.texts.isEmpty());
    }

    void missing_file_keeps_options_and_groups()
    {
        rig u;
        // The first showing reads "1 1 0". After the file is removed, the second showing has
        // nothing to read, so groups, options and veraenderung keep the earlier values.
        u.folder.write("kvt.ina", "tn\r\n1 1 0\r\n");
        QVERIFY(u.show());
        u.tnl.hide();
        QFile::remove(u.folder.path() + "/kvt.ina");
        QVERIFY(u.show());
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_index(), 1);
        QCOMPARE(control<radio_group>(u.tnl, "Leerzeichen")->item_index(), 1);
        QCOMPARE(u.state.textvar, 1);
        QCOMPARE(u.state.Leerzeichen, 1);
        QVERIFY(u.state.veraenderung);
    }

    void read_error_ends_the_activation()
    {
        rig u;
        // A valid first showing with text typed afterwards puts Button2 into the enabled state,
        // the state the failed second activation must leave untouched.
        u.folder.write("kvt.ina", "tn\r\n1 0 0\r\n");
        QVERIFY(u.show());
        control<QTextEdit>(u.tnl, "Memo1")->setPlainText("Hallo");
        // Setting the text after showing enables the plain start; Button2 follows Memo1's content.
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
        u.tnl.hide();

        // The first number reads, and then "x" fails, so only textvar is replaced.
        u.folder.write("kvt.ina", "tn\r\n2 x 1\r\n");
        QVERIFY(u.show());
        // The error box recorder holds the message, so the test goes on without a modal box.
        QCOMPARE(u.boxes.texts, QStringList{QString::fromUtf8("Ungültige numerische Eingabe.")});
        // The value read before the fault is taken, and its group shows it; the rest stay.
        QCOMPARE(u.state.textvar, 2);
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_index(), 2);
        // Leerzeichen keeps the 0 from the first showing's "1 0 0" line.
        QCOMPARE(u.state.Leerzeichen, 0);
        QCOMPARE(control<radio_group>(u.tnl, "Leerzeichen")->item_index(), 0);
        QCOMPARE(u.state.Satzzeichen, 0);
        // The later steps did not run.
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
    }

    void typing_enables_start()
    {
        rig u;
        QVERIFY(u.show());
        u.type("a");
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
        QVERIFY(!control<QPushButton>(u.tnl, "Button3")->isEnabled());  // no change chosen
        // Removing the only character empties Memo1, and Button2 goes back to disabled.
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Backspace);
        QVERIFY(control<QTextEdit>(u.tnl, "Memo1")->toPlainText().isEmpty());
        QVERIFY(!control<QPushButton>(u.tnl, "Button2")->isEnabled());
        u.type(" ");  // a blank is a text
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Backspace);
        // Backspace first empties the box, so the Return alone is what enables Button2 here.
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Return);  // so is a line break
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
    }

    void options_enable_the_sheet_button_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("button3");
        // With file "0 0 0", clicking any index-1 or index-2 item is a real change. Clicking an
        // index-0 item repeats the current choice, so Button3 stays off.
        QTest::newRow("punctuation removed, with text") << "Hallo" << "Satzzeichen_1" << true;
        QTest::newRow("blanks removed, with text") << "Hallo" << "Leerzeichen_1" << true;
        QTest::newRow("lower case, with text") << "Hallo" << "textvar_1" << true;
        QTest::newRow("upper case, with text") << "Hallo" << "textvar_2" << true;
        QTest::newRow("punctuation removed, no text") << "" << "Satzzeichen_1" << false;
        QTest::newRow("no change chosen, with text") << "Hallo" << "textvar_0" << false;
        QTest::newRow("blanks stay, with text") << "Hallo" << "Leerzeichen_0" << false;
    }
    void options_enable_the_sheet_button()
    {
        QFETCH(QString, text);
        QFETCH(QString, radio);
        QFETCH(bool, button3);
        rig u;
        u.folder.write("kvt.ina", "tn\r\n0 0 0\r\n");
        // The text is set before the dialog shows, and activation disables Button2. With no typing
        // afterwards, only the option click can change a button.
        control<QTextEdit>(u.tnl, "Memo1")->setPlainText(text);
        QVERIFY(u.show());
        auto* choice = control<QRadioButton>(u.tnl, radio);
        // Clicks 8 px from the left at half height, so the press lands on the item's indicator.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        QVERIFY(choice->isChecked());
        QCOMPARE(control<QPushButton>(u.tnl, "Button3")->isEnabled(), button3);
        QVERIFY(!control<QPushButton>(u.tnl, "Button2")->isEnabled());  // an option never enables the plain start
    }

    void choosing_no_change_again_disables_the_sheet_button()
    {
        rig u;
        u.folder.write("kvt.ina", "tn\r\n0 0 0\r\n");
        QVERIFY(u.show());
        u.type("Hallo");
        // From "0 0 0", choosing Satzzeichen 1 with text present makes the sum nonzero and enables
        // Button3.
        QTest::mouseClick(group_item(u.tnl, "Satzzeichen", 1), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(control<QPushButton>(u.tnl, "Button3")->isEnabled());
        QCOMPARE(u.state.Satzzeichen, 1);
        // Going back to 0 makes the sum 0 again, so veraenderung clears and Button3 is disabled,
        // although Memo1 still holds text.
        QTest::mouseClick(group_item(u.tnl, "Satzzeichen", 0), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(u.state.Satzzeichen, 0);
        QVERIFY(!u.state.veraenderung);
        QVERIFY(!control<QPushButton>(u.tnl, "Button3")->isEnabled());
        // Arrow keys move the choice as in any radio group.
        group_item(u.tnl, "textvar", 0)->setFocus();
        // Down on the focused first item moves the choice to index 1. The keyboard takes the same
        // path as a click and updates textvar and Button3.
        QTest::keyClick(group_item(u.tnl, "textvar", 0), Qt::Key_Down);
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_index(), 1);
        QCOMPARE(u.state.textvar, 1);
        QVERIFY(control<QPushButton>(u.tnl, "Button3")->isEnabled());
    }

    void radio_group_clicks_only_on_real_changes()
    {
        // A standalone group with three items, checking the clicked signal without any dialog.
        radio_group group("G", {"a", "b", "c"});
        QSignalSpy clicks(&group, &radio_group::clicked);
        // From -1 to 1 is a change: one click.
        group.set_item_index(1);
        QCOMPARE(clicks.count(), 1);
        group.set_item_index(1);
        QCOMPARE(clicks.count(), 1);
        // 9 clamps to the last index 2, which is a change from 1, so the click count becomes 2.
        group.set_item_index(9);
        QCOMPARE(group.item_index(), 2);
        QCOMPARE(clicks.count(), 2);
        // Negative values clear the choice to -1 and uncheck every item, but no click is emitted
        // for this.
        group.set_item_index(-4);
        QCOMPARE(group.item_index(), -1);
        QVERIFY(!group.item(2)->isChecked());
        QCOMPARE(clicks.count(), 2);
        // A user click from no choice to 0 counts as a change and emits.
        group.item(0)->click();
        QCOMPARE(group.item_index(), 0);
        QCOMPARE(clicks.count(), 3);
        group.item(0)->click();  // the chosen item again: no change
        QCOMPARE(clicks.count(), 3);
        QVERIFY(group.item(0)->isChecked());
    }

    void start_stores_options_prepares_and_shows_the_typing_window_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("file_before");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QByteArray>("file_after");
        QTest::addColumn<int>("ribox_left");
        QTest::addColumn<int>("prints");
        // Only the line after "tn" is replaced, lines around it are kept, and a last line without
        // a line end gets CRLF. Alt+B is the plain start; it prints nothing.
        QTest::newRow("plain start, no change") << int(Qt::Key_B) << QByteArray("x\r\ntn\r\n0 0 0\r\ny")
                                                << "Leerzeichen_0" << QByteArray("x\r\ntn\r\n0 0 0\r\ny\r\n") << 220 << 0;
        QTest::newRow("plain start, blanks removed") << int(Qt::Key_B) << QByteArray("tn\r\n0 0 0\r\n")
                                                     << "Leerzeichen_1" << QByteArray("tn\r\n0 1 0\r\n") << 456 << 0;
        QTest::newRow("start with sheet") << int(Qt::Key_D) << QByteArray("tn\r\n0 0 0\r\n") << "textvar_2"
                                          << QByteArray("tn\r\n2 0 0\r\n") << 456 << 1;
        // With no settings file, only the options line is written, with no "tn" line before it.
        QTest::newRow("no settings file yet") << int(Qt::Key_D) << QByteArray() << "Satzzeichen_1"
                                              << QByteArray("0 0 1\r\n") << 456 << 1;
    }
    void start_stores_options_prepares_and_shows_the_typing_window()
    {
        QFETCH(int, key);
        QFETCH(QByteArray, file_before);
        QFETCH(QString, radio);
        QFETCH(QByteArray, file_after);
        QFETCH(int, ribox_left);
        QFETCH(int, prints);
        rig u;
        if (!file_before.isEmpty())
            u.folder.write("kvt.ina", file_before);
        QVERIFY(u.show());
        // Two lines with an empty line between: only the two lines with text count, so textzeilen
        // is 2. Each stored line gets a trailing blank and the count starts at index 1.
        u.type("Der Hund bellt.");
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Return);
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Return);
        u.type("Die Katze");
        // Clicked after typing, so the option's change applies to a non-empty text.
        QTest::mouseClick(control<QRadioButton>(u.tnl, radio), Qt::LeftButton, {}, QPoint(8, 8));

        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        // Alt plus the access key goes to whatever holds focus, which here is Memo1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(seen.shown);
        QTRY_VERIFY(!u.tnl.isVisible());  // closes itself when the typing window returns

        QCOMPARE(u.folder.read("kvt.ina"), file_after);
        QCOMPARE(seen.ribox_left, ribox_left);
        // The start time is the standing clock's value read at start.
        QCOMPARE(seen.startzeit, 0.375);
        QCOMPARE(seen.textzeilen, 2);
        QCOMPARE(seen.prints, prints);
        QCOMPARE(u.state.unveraendert[1], std::string("Der Hund bellt. "));
        QCOMPARE(u.state.unveraendert[2], std::string("Die Katze "));
        // vorlagedrucken must be false again once either kind of start has run.
        QVERIFY(!u.tnl.vorlagedrucken);
        QVERIFY(u.boxes.texts.isEmpty());
    }

    void sheet_printed_before_the_start_time()
    {
        rig u;
        u.folder.write("kvt.ina", "tn\r\n0 0 1\r\n");
        QVERIFY(u.show());
        u.type("Ab, c!");
        // The clock moves on while the sheet prints; the exercise starts after it.
        struct clock_at_print final : printer_port {
            // Points back at the rig, so the overrides can move its clock and forward to its
            // recording printer.
            rig* u;
            io_result BeginDoc() override
            {
                // Moves the clock to 0.4 when the document begins and then lets the recording
                // printer record as usual.
                u->clock.set_time(0.4);
                return u->printer.BeginDoc();
            }
            surface& Canvas() override { return u->printer.Canvas(); }
            io_result EndDoc() override
            {
                // Moves the clock to 0.5 at the end of the document. A start time of 0.5 therefore
                // proves the time is taken after EndDoc, not before BeginDoc.
                u->clock.set_time(0.5);
                return u->printer.EndDoc();
            }
        } printer;
        printer.u = &u;
        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        {
            // This printer is in use only within the block, and its scope ends before the checks
            // below.
            scoped_printer printer_in_use(printer);
            // Button3 is enabled here: the file's "0 0 1" counts as a change and the text was
            // typed after showing.
            control<QPushButton>(u.tnl, "Button3")->click();
            QTRY_VERIFY(seen.shown);
        }
        QCOMPARE(seen.startzeit, 0.5);
        const QStringList page = to_list(u.printer.page.operations);
        // The sheet holds the line as typed and the line with punctuation removed ("Ab, c!" gives
        // "Ab c "), each with a trailing blank.
        QVERIFY(page.contains("TextOut(750,-120,Ab, c! )"));
        QVERIFY(page.contains("TextOut(200,-780,Ab c )"));
    }

    void printer_failure_keeps_the_dialog_and_the_stored_options()
    {
        rig u;
        u.folder.write("kvt.ina", "tn\r\n0 0 0\r\n");
        QVERIFY(u.show());
        u.type("Hallo");
        // Choosing textvar 1 makes a change, so Alt+D goes the printing way.
        QTest::mouseClick(group_item(u.tnl, "textvar", 1), Qt::LeftButton, {}, QPoint(8, 8));
        u.printer.fail_begin = true;

        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(u.boxes.texts, QStringList{QString::fromUtf8("Zur Zeit ist kein Standarddrucker gewählt.")});
        // Gives the closer's timer several ticks, so a typing window shown late would still be
        // seen.
        QTest::qWait(50);
        QVERIFY(!seen.shown);
        QVERIFY(u.tnl.isVisible());
        QVERIFY(!u.tnl.vorlagedrucken);
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->toPlainText(), QString("Hallo"));
        // Stored before anything else: the next showing chooses the same item.
        QCOMPARE(u.folder.read("kvt.ina"), QByteArray("tn\r\n1 0 0\r\n"));
        u.tnl.hide();
        // Sets the group away from the stored value, so the next showing must restore 1 from the
        // file.
        control<radio_group>(u.tnl, "textvar")->set_item_index(0);
        QVERIFY(u.show());
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_index(), 1);

        // A later plain start prints nothing.
        u.printer.fail_begin = false;
        u.type("!");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(seen.shown);
        QCOMPARE(seen.prints, 0);
        // No page operation was recorded by either attempt: the failing begin printed nothing, and
        // the plain start prints nothing.
        QVERIFY(u.printer.page.operations.empty());
    }

    void write_error_ends_the_start()
    {
        rig u;
        u.state.datpfad = "fehlt\\";  // a data folder that does not exist
        // Showing still works with no file in the missing folder, because a missing file changes
        // nothing.
        QVERIFY(u.show());
        u.type("Hallo");
        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        // An access key presses its button a moment later, as a visible click.
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_B, Qt::AltModifier);
        // The error comes from storing the options, which is the first step of the start.
        QTRY_COMPARE(u.boxes.texts, QStringList{QString::fromUtf8("Ungültiger Dateiname.")});
        QTest::qWait(50);
        QVERIFY(!seen.shown);
        QVERIFY(u.tnl.isVisible());
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->toPlainText(), QString("Hallo"));
        // Button2 stays enabled, so the steps after the store did not run and the user can try
        // again.
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
    }

    // kvt.ina opens but fails to read, as on a failing disk (the process's own memory file
    // fails every read at offset 0 with EIO): the error is shown, and the start that follows
    // neither rewrites the file nor begins the exercise.
    void unreadable_settings_file_is_never_rewritten()
    {
        rig u;
        // Creates a symbolic link named like the settings file, pointing at the memory file the
        // comment above describes.
        QVERIFY(QFile::link("/proc/self/mem", u.folder.path() + "/kvt.ina"));
        QVERIFY(u.show());
        // Activation reports the read error once.
        QCOMPARE(u.boxes.texts, QStringList{"E/A-Fehler 1005."});
        u.type("Hallo");
        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_B, Qt::AltModifier);
        // The start adds a second box, and the last one carries the same error text.
        QTRY_COMPARE(u.boxes.texts.size(), 2);
        QCOMPARE(u.boxes.texts.last(), QString("E/A-Fehler 1005."));
        QTest::qWait(50);
        QVERIFY(!seen.shown);
        // The file is still the same link and was not replaced by a written file.
        QCOMPARE(QFileInfo(u.folder.path() + "/kvt.ina").symLinkTarget(), QString("/proc/self/mem"));
        // Hidden and system entries are listed too, so no temporary file left by a write would
        // escape this check.
        QCOMPARE(QDir(u.folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"kvt.ina"});
    }

    void escape_presses_ende_and_enter_presses_nothing_else()
    {
        rig u;
        QVERIFY(u.show());
        u.type("Hallo");
        QSignalSpy start(control<QPushButton>(u.tnl, "Button2"), &QPushButton::clicked);
        auto* choice = group_item(u.tnl, "Leerzeichen", 0);
        choice->setFocus();
        // Return on a radio item must not start the exercise, so the dialog has no default button
        // that Enter would press.
        QTest::keyClick(choice, Qt::Key_Return);
        QCOMPARE(start.count(), 0);
        QVERIFY(u.tnl.isVisible());

        QSignalSpy ende_clicks(control<QPushButton>(u.tnl, "Button1"), &QPushButton::clicked);
        // Escape presses Button1 exactly once and the dialog ends as rejected.
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Escape);
        QCOMPARE(ende_clicks.count(), 1);
        QVERIFY(!u.tnl.isVisible());
        QCOMPARE(u.tnl.result(), int(QDialog::Rejected));
        QVERIFY(u.boxes.texts.isEmpty());
    }

    void enter_and_space_press_the_focused_button_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enter_and_space_press_the_focused_button()
    {
        QFETCH(int, key);
        rig u;
        QVERIFY(u.show());
        control<QPushButton>(u.tnl, "Button1")->setFocus();
        // Both keys press the focused button. QTRY lets the close happen on a later turn of the
        // event loop.
        QTest::keyClick(control<QPushButton>(u.tnl, "Button1"), Qt::Key(key));
        QTRY_VERIFY(!u.tnl.isVisible());
    }

    void paste_gives_plain_text()
    {
        rig u;
        QVERIFY(u.show());
        // setMimeData takes ownership of the data, so it is not deleted here.
        auto* mime = new QMimeData;
        // Carries both rich and plain forms, so the test shows that the plain form is what
        // arrives.
        mime->setHtml("<b>Fett</b> und <i>schr\u00e4g</i>");
        mime->setText(QString::fromUtf8("Fett und schr\u00e4g"));
        QApplication::clipboard()->setMimeData(mime);
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->toPlainText(), QString::fromUtf8("Fett und schr\u00e4g"));
        // The bold weight from the HTML must not appear in the document.
        QVERIFY(!control<QTextEdit>(u.tnl, "Memo1")->toHtml().contains("font-weight:700"));
        // Pasting changes the text, so it enables Button2 just as typing does.
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
    }

    void previous_text_shown_again_with_both_buttons_disabled()
    {
        rig u;
        u.folder.write("kvt.ina", "tn\r\n0 0 0\r\n");
        QVERIFY(u.show());
        u.type("Noch einmal");
        // Choosing Leerzeichen 1 stores "0 1 0" at the start, and the second showing reads it
        // back.
        QTest::mouseClick(group_item(u.tnl, "Leerzeichen", 1), Qt::LeftButton, {}, QPoint(8, 8));
        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(seen.shown);
        QTRY_VERIFY(!u.tnl.isVisible());

        QVERIFY(u.show());
        // Memo1 keeps the text of the last exercise when the dialog shows again.
        QCOMPARE(control<QTextEdit>(u.tnl, "Memo1")->toPlainText(), QString("Noch einmal"));
        QVERIFY(!control<QPushButton>(u.tnl, "Button2")->isEnabled());
        QVERIFY(!control<QPushButton>(u.tnl, "Button3")->isEnabled());
        QCOMPARE(control<radio_group>(u.tnl, "Leerzeichen")->item_index(), 1);
        QCOMPARE(control<radio_group>(u.tnl, "textvar")->item_index(), 0);
        QCOMPARE(QApplication::focusWidget(), control<QTextEdit>(u.tnl, "Memo1"));
        // Ctrl+End moves the cursor to the end, so the typed '.' is appended.
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_End, Qt::ControlModifier);
        u.type(".");
        QVERIFY(control<QPushButton>(u.tnl, "Button2")->isEnabled());
        // The new character enables Button2. Button3 is enabled too, because the stored
        // Leerzeichen 1 already makes veraenderung true.
        QVERIFY(control<QPushButton>(u.tnl, "Button3")->isEnabled());
    }

    void only_the_first_ten_display_lines_count()
    {
        rig u;
        QVERIFY(u.show());
        // A long paragraph wraps in the box; each display line is an exercise line.
        QString text = "Ein sehr langer Satz, der nicht in eine Zeile passt, sondern umbrochen wird.";
        // Adds twelve short lines after the long paragraph, more than the ten that count.
        for (int i = 1; i <= 12; ++i)
            text += QString("\nZeile %1").arg(i);
        control<QTextEdit>(u.tnl, "Memo1")->setPlainText(text);
        typing_window_seen seen;
        auto closer = typing_window_closer(u, seen);
        // click() works only because setting the text after showing enabled Button2.
        control<QPushButton>(u.tnl, "Button2")->click();
        QTRY_VERIFY(seen.shown);
        QCOMPARE(seen.textzeilen, 10);
        // Under 40 characters, while the paragraph is longer, shows that entry 1 is one display
        // line, not the whole paragraph.
        QVERIFY(u.state.unveraendert[1].size() < 40);
        QCOMPARE(u.state.unveraendert[1].substr(0, 9), std::string("Ein sehr "));
        const std::string first_lines = u.state.unveraendert[1] + u.state.unveraendert[2] + u.state.unveraendert[3];
        // Depending on the width, the paragraph wraps to two display lines, making entry 3 "Zeile
        // 1 ", or to more, making its end appear within the first three entries.
        QVERIFY(u.state.unveraendert[3] == "Zeile 1 " || first_lines.find("umbrochen wird. ") != std::string::npos);
        // Entry 10 still comes from the short lines, so the cut happens after ten display lines,
        // wherever the paragraph wrapped.
        QCOMPARE(u.state.unveraendert[10].substr(0, 6), std::string("Zeile "));
    }

    void picture_of_the_dialog()
    {
        rig u;
        // Options "1 0 1" are read, so the picture shows chosen items in two groups.
        u.folder.write("kvt.ina", "tn\r\n1 0 1\r\n");
        QVERIFY(u.show());
        u.tnl.resize(1057, 812);
        // The umlaut and the typographic quotes on the next line take the non-ASCII branch of
        // type.
        u.type(QString::fromUtf8("Der Hund bellt. Die Katze miaut, und die Maus l\u00e4uft schnell weg."));
        QTest::keyClick(control<QTextEdit>(u.tnl, "Memo1"), Qt::Key_Return);
        u.type(QString::fromUtf8("\u201eHalt!\u201c, rief Ute."));
        const QImage image = u.tnl.grab().toImage();
        image.save(QDir::temp().filePath("tnl_dialog.png"));
        // The text box shows its text in black on white: dark pixels inside it.
        const QRect memo(control<QTextEdit>(u.tnl, "Memo1")->mapTo(&u.tnl, QPoint(0, 0)), control<QTextEdit>(u.tnl, "Memo1")->size());
        int dark = 0;
        for (int y = memo.top(); y < memo.top() + 120; ++y)
            for (int x = memo.left(); x < memo.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        // Counts pixels with gray below 100 in the top 120 rows of Memo1; more than 500 means dark
        // text drawn on a light box.
        QVERIFY(dark > 500);
    }
};

// A screen as large as a classroom monitor: the windows stand at their design places.
int main(int argc, char* argv[])
{
    // Runs before QApplication exists, so whatever it sets up is in place when the application is
    // created.
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_tnl test;
    // Runs every private slot in declaration order, each once per row of its _data slot.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tnl.moc"
