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
struct aufbau {
    working_folder ordner;
    recording_printer drucker;
    scoped_printer drucker_gilt{drucker};
    std::unique_ptr<shared_state> zustand = std::make_unique<shared_state>();
    std::unique_ptr<TBoxschrift> dialog;

    explicit aufbau(const QByteArray& kvt = QByteArray())
    {
        if (!kvt.isNull())
            ordner.write("kvt.ina", kvt);
        dialog = std::make_unique<TBoxschrift>(*zustand);
        build_controls_ahead(*dialog);
    }
    bool oeffnen()
    {
        dialog->show();
        dialog->activateWindow();
        return QTest::qWaitForWindowActive(dialog.get());
    }
    QTextEdit* memo() const { return control<QTextEdit>(*dialog, "Memo1"); }
    QPushButton* knopf(const char* name) const { return control<QPushButton>(*dialog, name); }
    int gewaehlt(const char* gruppe) const
    {
        const auto knoepfe = control<QGroupBox>(*dialog, gruppe)->findChildren<QRadioButton*>();
        for (int i = 0; i < knoepfe.size(); ++i)
            if (knoepfe[i]->isChecked())
                return knoepfe[i]->objectName().section('_', -1).toInt();
        return -1;
    }
    // An access key presses its button as a click would, a moment later.
    bool zugriffstaste(Qt::Key taste, const char* knopfname) const
    {
        QSignalSpy gedrueckt(knopf(knopfname), &QPushButton::clicked);
        QTest::keyClick(dialog.get(), taste, Qt::AltModifier);
        return gedrueckt.count() == 1 || gedrueckt.wait(2000);
    }
    void weiter() const { QVERIFY(zugriffstaste(Qt::Key_W, "Button5")); }
    bool schritt1() const { return control(*dialog, "Panel1")->isVisible() && !control(*dialog, "Panel2")->isVisible(); }
    bool schritt2() const { return !control(*dialog, "Panel1")->isVisible() && control(*dialog, "Panel2")->isVisible(); }
};

// Height of one block's n-th line in viewport coordinates.
QRectF zeilenrechteck(QTextEdit* memo, int nummer)
{
    QTextDocument* dokument = memo->document();
    (void)dokument->documentLayout()->documentSize();
    int zaehler = 0;
    for (QTextBlock block = dokument->begin(); block.isValid(); block = block.next()) {
        const QRectF blockrechteck = dokument->documentLayout()->blockBoundingRect(block);
        QTextLayout* anordnung = block.layout();
        for (int i = 0; i < anordnung->lineCount(); ++i, ++zaehler)
            if (zaehler == nummer)
                return anordnung->lineAt(i).rect().translated(blockrechteck.topLeft());
    }
    return {};
}

}  // namespace

class tst_worksheet_dialog : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("platz");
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
        QFETCH(QRect, platz);
        aufbau a;
        QWidget* w = find_control(*a.dialog, name);
        QVERIFY(w);
        if (platz.width() < 0)
            QCOMPARE(w->pos(), platz.topLeft());
        else
            QCOMPARE(w->geometry(), platz);
    }

    void texts()
    {
        aufbau a;
        QCOMPARE(a.dialog->windowTitle(), QString("Boxschrift Lokomotive"));
        QCOMPARE(a.knopf("Button1")->text(), QString("abbrechen"));
        QCOMPARE(a.knopf("Button5")->text(), QString("&weiter"));
        QCOMPARE(a.knopf("Button2")->text(), QString("&drucken"));
        QCOMPARE(a.knopf("Button2")->toolTip(), QString::fromUtf8("je länger der Text, desto später beginnt der Druck"));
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
        QVERIFY(group_item(*a.dialog, "Schrift", 3));
        QVERIFY(!group_item(*a.dialog, "Schrift", 4));
        // Every label is whole on its panel.
        for (QLabel* beschriftung : a.dialog->findChildren<QLabel*>())
            QVERIFY2(beschriftung->parentWidget()->rect().contains(beschriftung->geometry()), qPrintable(beschriftung->objectName()));
    }

    void opening_reads_the_options_data()
    {
        QTest::addColumn<QByteArray>("kvt");
        QTest::addColumn<QList<int>>("optionen");
        QTest::addColumn<int>("zeilen");
        QTest::newRow("Abschnitt in Zeile 3") << QByteArray("tn\r\n1 0 0\r\nlok\r\n2 1 1 0\r\n") << QList<int>{2, 1, 1, 0} << 9;
        QTest::newRow("20 mm, ohne Punkte") << QByteArray("lok\r\n3 2 0 1\r\n") << QList<int>{3, 2, 0, 1} << 7;
        QTest::newRow("Datei fehlt") << QByteArray() << QList<int>{0, 0, 0, 0} << 11;
        // Only a damaged file holds these: each option is brought to the nearest value it takes.
        QTest::newRow("Werte ausserhalb") << QByteArray("lok\r\n9 -3 5 2\r\n") << QList<int>{3, 0, 1, 1} << 11;
        QTest::newRow("riesige Groesse") << QByteArray("lok\r\n-1 77 -1 -9\r\n") << QList<int>{0, 2, 0, 0} << 7;
    }
    void opening_reads_the_options()
    {
        QFETCH(QByteArray, kvt);
        QFETCH(QList<int>, optionen);
        QFETCH(int, zeilen);
        aufbau a(kvt);
        error_box_recorder fehler;
        QVERIFY(a.oeffnen());
        QVERIFY(fehler.texts.isEmpty());
        QVERIFY(a.schritt1());
        QVERIFY(!a.knopf("Button2")->isEnabled());
        const shared_state& s = *a.zustand;
        QCOMPARE((QList<int>{s.Schrift, s.Groesse, s.obendruck, s.bpunkte}), optionen);
        QCOMPARE((QList<int>{a.gewaehlt("Schrift"), a.gewaehlt("Groesse"), a.gewaehlt("obendruck"), a.gewaehlt("bpunkte")}),
                 optionen);
        QCOMPARE(s.seitenzeilen, zeilen);
        QCOMPARE(a.knopf("Button1"), QApplication::focusWidget());
    }

    void read_error_shows_the_error_box()
    {
        aufbau a("lok\r\n1 x 0 0\r\n");
        error_box_recorder fehler;
        QVERIFY(a.oeffnen());
        QCOMPARE(fehler.texts, QStringList{QString::fromUtf8("Ungültige numerische Eingabe.")});
        QVERIFY(a.schritt1());
        QCOMPARE(a.zustand->Schrift, 1);
        QCOMPARE(a.gewaehlt("Schrift"), 1);
        QVERIFY(!a.knopf("Button2")->isEnabled());
    }

    // Eine kvt.ina, die sich öffnen, aber nicht lesen lässt (die eigene Speicherdatei des
    // Prozesses scheitert bei jedem Lesen mit EIO, wie eine defekte Platte): Fehlerbox, und
    // "&weiter" schreibt die Datei nicht aus einem halben Puffer neu.
    void read_error_after_opening_writes_nothing()
    {
        aufbau a;
        QVERIFY(QFile::link("/proc/self/mem", a.ordner.path() + "/kvt.ina"));
        error_box_recorder fehler;
        QVERIFY(a.oeffnen());
        QCOMPARE(fehler.texts, QStringList{"E/A-Fehler 1005."});
        a.weiter();
        QCOMPARE(fehler.texts, (QStringList{"E/A-Fehler 1005.", "E/A-Fehler 1005."}));
        QVERIFY(a.schritt1());
        QCOMPARE(QFileInfo(a.ordner.path() + "/kvt.ina").symLinkTarget(), QString("/proc/self/mem"));
        QCOMPARE(QDir(a.ordner.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"kvt.ina"});
    }

    void click_sets_the_option_and_the_measures_data()
    {
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("optionen");
        QTest::addColumn<int>("schrifthoehe");
        QTest::newRow("Schrift 3") << "Schrift" << 3 << QList<int>{3, 0, 0, 0} << 40;
        QTest::newRow("Groesse 20 mm") << "Groesse" << 2 << QList<int>{0, 2, 0, 0} << 61;
        QTest::newRow("Groesse 15 mm") << "Groesse" << 1 << QList<int>{0, 1, 0, 0} << 50;
        QTest::newRow("Kopf gedruckt") << "obendruck" << 1 << QList<int>{0, 0, 1, 0} << 40;
        QTest::newRow("ohne Punkte") << "bpunkte" << 1 << QList<int>{0, 0, 0, 1} << 40;
    }
    void click_sets_the_option_and_the_measures()
    {
        QFETCH(QString, gruppe);
        QFETCH(int, index);
        QFETCH(QList<int>, optionen);
        QFETCH(int, schrifthoehe);
        aufbau a;
        QVERIFY(a.oeffnen());
        QRadioButton* wahl = group_item(*a.dialog, qPrintable(gruppe), index);
        QTest::mouseClick(wahl, Qt::LeftButton, {}, QPoint(8, wahl->height() / 2));
        const shared_state& s = *a.zustand;
        QCOMPARE((QList<int>{s.Schrift, s.Groesse, s.obendruck, s.bpunkte}), optionen);
        QCOMPARE(a.gewaehlt(qPrintable(gruppe)), index);
        const QFontMetricsF metrik(a.memo()->font());
        QVERIFY2(std::abs(metrik.ascent() + metrik.descent() - schrifthoehe) < 1.0, qPrintable(QString::number(metrik.height())));
    }

    // Arrow keys in a radio group pick the next item like a click.
    void arrow_key_chooses_the_size()
    {
        aufbau a;
        QVERIFY(a.oeffnen());
        group_item(*a.dialog, "Groesse", 0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(a.zustand->Groesse, 1);
        QCOMPARE(a.zustand->seitenzeilen, 9);
        QCOMPARE(a.zustand->breite[1], 30);
    }

    void tab_order()
    {
        aufbau a("lok\r\n1 2 1 0\r\n");
        QVERIFY(a.oeffnen());
        QStringList reihe{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reihe << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reihe, (QStringList{"Button1", "Schrift_1", "Groesse_2", "Button5", "obendruck_1", "bpunkte_0"}));
        a.weiter();
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Memo1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));
        QTest::keyClicks(a.memo(), "x");  // a disabled "drucken" takes no focus
        QStringList rueckwaerts;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            rueckwaerts << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(rueckwaerts, (QStringList{"Memo1", "Button2", "Button1"}));
    }

    // Enter and Space press the focused button; Enter on a radio item presses nothing.
    void enter_presses_the_focused_button_data()
    {
        QTest::addColumn<int>("taste");
        QTest::newRow("Eingabetaste") << int(Qt::Key_Return);
        QTest::newRow("Leertaste") << int(Qt::Key_Space);
    }
    void enter_presses_the_focused_button()
    {
        QFETCH(int, taste);
        aufbau a;
        QVERIFY(a.oeffnen());
        group_item(*a.dialog, "Schrift", 0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(a.schritt1());
        QVERIFY(a.dialog->isVisible());
        a.knopf("Button5")->setFocus();
        QTest::keyClick(a.knopf("Button5"), Qt::Key(taste));
        QVERIFY(a.schritt2());
    }

    void next_stores_and_shows_step_2()
    {
        const QByteArray vorher("Zorbel\r\nlok\r\n0 0 0 0\r\ntn\r\n1 1 1\r\n");
        aufbau a(vorher);
        QVERIFY(a.oeffnen());
        QRadioButton* gross = group_item(*a.dialog, "Groesse", 2);
        QTest::mouseClick(gross, Qt::LeftButton, {}, QPoint(8, gross->height() / 2));
        QCOMPARE(a.ordner.read("kvt.ina"), vorher);  // a click stores nothing
        a.weiter();
        QCOMPARE(a.ordner.read("kvt.ina"), QByteArray("Zorbel\r\nlok\r\n0 2 0 0\r\ntn\r\n1 1 1\r\n"));
        QVERIFY(a.schritt2());
        QCOMPARE(control(*a.dialog, "Panel2")->pos(), QPoint(1, 1));
        QVERIFY(a.knopf("Button1")->isVisible());
        QCOMPARE(QApplication::focusWidget(), a.memo());
        QVERIFY(!a.knopf("Button2")->isEnabled());
    }

    void next_writes_clamped_values()
    {
        aufbau a("lok\r\n9 -3 5 2\r\n");
        QVERIFY(a.oeffnen());
        a.weiter();
        QCOMPARE(a.ordner.read("kvt.ina"), QByteArray("lok\r\n3 0 1 1\r\n"));
    }

    void next_without_a_file_creates_it()
    {
        aufbau a;
        QVERIFY(a.oeffnen());
        QTest::mouseClick(a.knopf("Button5"), Qt::LeftButton);
        QCOMPARE(a.ordner.read("kvt.ina"), QByteArray("0 0 0 0\r\n"));
        QVERIFY(a.schritt2());
    }

    void write_error_stays_in_step_1()
    {
        aufbau a("lok\r\n1 1 0 0\r\n");
        error_box_recorder fehler;
        QVERIFY(a.oeffnen());
        // The settings file's place is taken by a folder: it cannot be rewritten.
        QFile::remove(a.ordner.path() + "/kvt.ina");
        QDir(a.ordner.path()).mkdir("kvt.ina");
        a.weiter();
        QCOMPARE(fehler.texts.size(), 1);
        QVERIFY(a.schritt1());
    }

    void printing_only_with_text_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("aktiv");
        QTest::newRow("Buchstabe") << "a" << true;
        QTest::newRow("Leerzeichen") << " " << true;
        QTest::newRow("Zeilenumbruch") << "\n" << true;
        QTest::newRow("Ziffer") << "7" << true;
        QTest::newRow("nichts") << "" << false;
    }
    void printing_only_with_text()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, aktiv);
        aufbau a;
        QVERIFY(a.oeffnen());
        a.weiter();
        if (eingabe == "\n") {
            QTest::keyClick(a.memo(), Qt::Key_Return);
            QCOMPARE(a.memo()->toPlainText(), QString("\n"));
        }
        else
            QTest::keyClicks(a.memo(), eingabe);
        QCOMPARE(a.knopf("Button2")->isEnabled(), aktiv);
        if (aktiv) {
            a.memo()->selectAll();
            QTest::keyClick(a.memo(), Qt::Key_Backspace);
            QVERIFY(!a.knopf("Button2")->isEnabled());
        }
    }

    void esc_and_cancel_close_data()
    {
        QTest::addColumn<bool>("schritt2");
        QTest::addColumn<bool>("esc");
        QTest::newRow("Esc in Schritt 1") << false << true;
        QTest::newRow("Esc in Schritt 2") << true << true;
        QTest::newRow("abbrechen in Schritt 2") << true << false;
    }
    void esc_and_cancel_close()
    {
        QFETCH(bool, schritt2);
        QFETCH(bool, esc);
        aufbau a("lok\r\n0 0 0 0\r\n");
        QVERIFY(a.oeffnen());
        QSignalSpy gedrueckt(a.knopf("Button1"), &QPushButton::clicked);
        QRadioButton* druck = group_item(*a.dialog, "Schrift", 3);
        QTest::mouseClick(druck, Qt::LeftButton, {}, QPoint(8, druck->height() / 2));
        if (schritt2)
            a.weiter();
        if (esc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(a.knopf("Button1"), Qt::LeftButton);
        QCOMPARE(gedrueckt.count(), 1);
        QVERIFY(!a.dialog->isVisible());
        QCOMPARE(a.zustand->Schrift, 3);  // stays in the run
        QCOMPARE(a.ordner.read("kvt.ina"), QByteArray(schritt2 ? "lok\r\n3 0 0 0\r\n" : "lok\r\n0 0 0 0\r\n"));
        QCOMPARE(a.drucker.documents, 0);
    }

    void reopening_keeps_the_text()
    {
        aufbau a("lok\r\n0 1 0 0\r\n");
        QVERIFY(a.oeffnen());
        QRadioButton* klein = group_item(*a.dialog, "Groesse", 0);
        QTest::mouseClick(klein, Qt::LeftButton, {}, QPoint(8, klein->height() / 2));
        a.weiter();
        QTest::keyClicks(a.memo(), "Hallo");
        QVERIFY(a.knopf("Button2")->isEnabled());
        QTest::keyClick(a.memo(), Qt::Key_Escape);
        QVERIFY(!a.dialog->isVisible());
        a.ordner.write("kvt.ina", "lok\r\n2 2 1 1\r\n");  // changed between the openings
        QVERIFY(a.oeffnen());
        QVERIFY(a.schritt1());
        QVERIFY(!a.knopf("Button2")->isEnabled());
        QCOMPARE(a.memo()->toPlainText(), QString("Hallo"));
        QCOMPARE(a.zustand->Groesse, 2);
        QCOMPARE(a.gewaehlt("Schrift"), 2);
        a.weiter();
        QVERIFY(a.knopf("Button2")->isEnabled());
    }

    // Options changed and abandoned stay in the run until the next opening reads the file.
    void cancelled_options_are_not_stored()
    {
        aufbau a("lok\r\n0 0 0 0\r\n");
        QVERIFY(a.oeffnen());
        QRadioButton* ohne = group_item(*a.dialog, "bpunkte", 1);
        QTest::mouseClick(ohne, Qt::LeftButton, {}, QPoint(8, ohne->height() / 2));
        QTest::keyClick(a.dialog.get(), Qt::Key_Escape);
        QCOMPARE(a.zustand->bpunkte, 1);
        QVERIFY(a.oeffnen());
        QCOMPARE(a.zustand->bpunkte, 0);
        QCOMPARE(a.gewaehlt("bpunkte"), 0);
    }

    void printing_draws_the_page_and_closes()
    {
        aufbau a("lok\r\n0 0 1 0\r\n");
        QVERIFY(a.oeffnen());
        a.weiter();
        QTest::keyClicks(a.memo(), "Hallo Welt");
        QTest::keyClick(a.memo(), Qt::Key_Return);
        QTest::keyClicks(a.memo(), "3 Affen");
        QVERIFY(a.zugriffstaste(Qt::Key_D, "Button2"));
        QVERIFY(!a.dialog->isVisible());
        QCOMPARE(a.drucker.documents, 1);
        const QStringList befehle = to_list(a.drucker.page.operations);
        QCOMPARE(befehle.first(), QString("BeginDoc()"));
        QCOMPARE(befehle.last(), QString("EndDoc()"));
        QVERIFY(befehle.contains("TextOut(200,-230,Hallo Welt)"));
        QVERIFY(befehle.contains("TextOut(200,-310,3 Affen)"));
        QVERIFY(befehle.contains("LineTo(358,-1240)"));  // Hallo ends at 358
        QVERIFY(befehle.contains("MoveTo(391,-1240)"));  // Welt after one gap
        // "3 Affen": the digit and the blank are two gaps before A.
        QVERIFY(befehle.contains(QString("MoveTo(%1,-1380)").arg(200 + 33 + 33)));
    }

    void printer_failure_keeps_the_dialog_open()
    {
        aufbau a;
        error_box_recorder fehler;
        QVERIFY(a.oeffnen());
        a.weiter();
        QTest::keyClicks(a.memo(), "Hallo");
        a.drucker.fail_begin = true;
        QTest::mouseClick(a.knopf("Button2"), Qt::LeftButton);
        QCOMPARE(fehler.texts, QStringList{QString::fromUtf8("Zur Zeit ist kein Standarddrucker gewählt.")});
        QVERIFY(a.dialog->isVisible());
        QVERIFY(a.schritt2());
        QCOMPARE(a.memo()->toPlainText(), QString("Hallo"));
        QCOMPARE(a.drucker.documents, 0);
    }

    // The box shows exactly the lines a page takes: the last whole, the next not at all.
    void box_shows_the_page_lines_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<int>("zeilen");
        QTest::newRow("10 mm") << 0 << 11;
        QTest::newRow("15 mm") << 1 << 9;
        QTest::newRow("20 mm") << 2 << 7;
    }
    void box_shows_the_page_lines()
    {
        QFETCH(int, groesse);
        QFETCH(int, zeilen);
        aufbau a(QByteArray("lok\r\n0 ") + QByteArray::number(groesse) + " 0 0\r\n");
        QVERIFY(a.oeffnen());
        a.weiter();
        // The highest accents and the deepest descenders the code page has.
        const QString probe = QString(QChar(0xC9)) + QChar(0xC4) + QChar(0xC5) + " gjpqy" + QChar(0xDF) + "|";
        const auto tinte = [&a](int zeile, const QString& text) {
            a.memo()->setPlainText(QString(zeile, '\n') + text);
            a.memo()->moveCursor(QTextCursor::Start);
            QTest::keyClick(a.memo(), Qt::Key_End);  // typing keeps the lines' pitch
            QTest::keyClick(a.memo(), Qt::Key_Space);
            QTest::keyClick(a.memo(), Qt::Key_Backspace);
            a.memo()->moveCursor(QTextCursor::Start);
            a.memo()->setCursorWidth(0);  // no caret in the picture
            const QImage bild = a.memo()->viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
            int oben = -1, unten = -1;
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x)
                    if (qGray(bild.pixel(x, y)) < 160) {
                        if (oben < 0)
                            oben = y;
                        unten = y;
                    }
            return std::pair(oben, unten);
        };
        const auto [oben1, unten1] = tinte(0, probe);
        const auto [obenN, untenN] = tinte(zeilen - 1, probe);
        const auto [obenN1, untenN1] = tinte(zeilen, probe);
        a.memo()->setCursorWidth(1);
        QVERIFY(oben1 >= 0);
        // Line N shows whole: as high as line 1, at its place N - 1 pitches lower.
        QCOMPARE(untenN - obenN, unten1 - oben1);
        const int abstand = a.zustand->seitenzeilen == 11 ? 40 : a.zustand->seitenzeilen == 9 ? 50 : 61;
        QCOMPARE(obenN - oben1, (zeilen - 1) * abstand);
        // Line N + 1 shows not even in part.
        QCOMPARE(obenN1, -1);
        QCOMPARE(a.memo()->verticalScrollBar()->value(), 0);
        // No scroll bars; the box keeps its size.
        QVERIFY(!a.memo()->verticalScrollBar()->isVisible());
        QCOMPARE(a.memo()->size(), QSize(721, 465));
        // The lines follow each other at the font's cell height, as the page's lines are counted.
        const QRectF naechste = zeilenrechteck(a.memo(), zeilen);
        const QRectF letzte = zeilenrechteck(a.memo(), zeilen - 1);
        QCOMPARE(qRound(naechste.top() - letzte.top()), abstand);
    }

    // Pasted text arrives as plain text, CR LF as one line break, and pasted and typed lines
    // keep the pitch of the box.
    void pasting_and_empty_lines()
    {
        aufbau a;
        QVERIFY(a.oeffnen());
        a.weiter();
        QTest::keyClick(a.memo(), Qt::Key_Return);
        QTest::keyClick(a.memo(), Qt::Key_Return);
        auto* daten = new QMimeData;
        daten->setHtml("<b>Fett</b><br>zwei");
        daten->setText("Fett\r\nzwei");
        QApplication::clipboard()->setMimeData(daten);
        QTest::keyClick(a.memo(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(a.memo()->toPlainText(), QString("\n\nFett\nzwei"));
        QVERIFY(a.knopf("Button2")->isEnabled());
        QCOMPARE(qRound(zeilenrechteck(a.memo(), 3).top() - zeilenrechteck(a.memo(), 0).top()), 3 * 40);
        QCOMPARE(display_lines(*a.memo()), (std::vector<std::string>{"", "", "Fett", "zwei"}));
    }

    // Typing past the last line scrolls by whole lines; back at the start, the first line is
    // at the top again, exactly as before.
    void scrolling_in_whole_lines()
    {
        aufbau a;
        QVERIFY(a.oeffnen());
        a.weiter();
        QScrollBar* leiste = a.memo()->verticalScrollBar();
        for (int i = 0; i < 15; ++i) {
            QTest::keyClicks(a.memo(), QString("Zeile %1").arg(i));
            QTest::keyClick(a.memo(), Qt::Key_Return);
            QCOMPARE(leiste->value() % 40, 0);
        }
        QVERIFY(leiste->value() > 0);
        // The caret's line is in view at the bottom.
        QVERIFY(a.memo()->cursorRect().bottom() <= a.memo()->viewport()->height());
        QTest::keyClick(a.memo(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(leiste->value(), 0);
        QTest::keyClick(a.memo(), Qt::Key_Down);
        QCOMPARE(leiste->value(), 0);
    }

    // A paragraph wider than the box becomes several display lines, and the page takes them
    // as the box shows them, only the first seitenzeilen.
    void wrapped_as_shown()
    {
        aufbau a("lok\r\n0 2 1 0\r\n");  // 20 mm: 7 lines
        QVERIFY(a.oeffnen());
        a.weiter();
        QString absatz;
        for (int i = 0; i < 40; ++i)
            absatz += QString("Wort%1 ").arg(QChar('a' + i % 26));
        a.memo()->setPlainText(absatz);
        const std::vector<std::string> zeilen = display_lines(*a.memo());
        QVERIFY(zeilen.size() > 7);
        for (const std::string& z : zeilen)
            QVERIFY(z.size() < std::size_t(absatz.size()));
        QCOMPARE(QString::fromStdString(std::accumulate(zeilen.begin(), zeilen.end(), std::string())), absatz);
        // Each display line is as wide as the box allows: the first word of the next line
        // would not have fitted.
        const QFontMetricsF metrik(a.memo()->font());
        const qreal breite = a.memo()->viewport()->width() - 2 * a.memo()->document()->documentMargin();
        QVERIFY(metrik.horizontalAdvance(from_cp1252(zeilen[0]).trimmed() + " " + from_cp1252(zeilen[1]).section(' ', 0, 0)) > breite);
        QTest::mouseClick(a.knopf("Button2"), Qt::LeftButton);
        const QStringList befehle = to_list(a.drucker.page.operations);
        QStringList kopf = befehle.filter(QRegularExpression("^TextOut\\(200,-(2[3-9]|[3-9])"));
        QCOMPARE(kopf.size(), 7);
        for (int c = 0; c < 7; ++c)
            QCOMPARE(kopf[c], QString("TextOut(200,%1,%2)").arg(-230 - c * 120).arg(from_cp1252(zeilen[c])));
        // The 8th display line is no outline line: nothing below line 7's descender line.
        for (const QString& befehl : befehle.filter("To("))
            QVERIFY2(befehl.section(',', 1).chopped(1).toInt() >= -2680 - 60, qPrintable(befehl));
    }
};

QTEST_MAIN(tst_worksheet_dialog)
#include "tst_worksheet_dialog.moc"
