// A pupil's page as a teacher uses it before a parents' evening: the newest protocol first
// (also where the program refilled a gap in the numbering), the chart by date, a pupil
// without protocols, nothing of the figures cut at 1000 pixels, and "drucken" with its
// recorded page, over several sheets for a long page, and without a printer.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include "overview/class_folder.h"
#include "overview/pupil_page.h"
#include "overview/pupil_print.h"
#include "surface/canvas_widget.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"

namespace {

// The "Ein Hut" protocol with another date, other counts and another working time.
QByteArray protokoll(const QByteArray& datum, int soll = 7, int richtig = 7, int sofort = 6,
                     const QByteArray& zeit = "3:07", int zeigen = 0)
{
    QList<QByteArray> z = fixture_file("overview/ein_hut.txt").split('\n');
    z[0] = "Name: Anna" + QByteArray(26, ' ') + "TippNachProtokoll, " + datum + "\r";
    z[24] = "ges. Text erfordert:                  " + QByteArray::number(soll) + " richtige Eingaben\r";
    z[25] = "Arbeit beendet nach der        ( # )  " + QByteArray::number(richtig) + ". richtigen Eingabe\r";
    z[26] = "sofort richtige Eingaben:      ( . )  " + QByteArray::number(sofort) + "\r";
    z[27] = "zun\xE4" "chst falsche Eingaben:     ( ! )  " + QByteArray::number(richtig - sofort) + "\r";
    z[29] = "zun\xE4" "chst Zeigetaste gedr\xFC" "ckt:  ( z )  " + QByteArray::number(zeigen) + " mal\r";
    z[30] = "Arbeitszeit:" + QByteArray(26, ' ') + zeit + " min\r";
    return z.join('\n');
}

// The pupil's folder as the page reads it, exercise lines included.
schueler_ordner lesen(const QString& name)
{
    const klasse k = klasse_lesen("d\\");
    for (const auto& s : k.schueler)
        if (from_cp1252(s.name) == name)
            return schueler_ganz_lesen("d\\", s);
    return {};
}

QStringList bloecke(const TSchuelerseite& seite)
{
    QStringList liste;
    for (QTextBlock b = seite.protokolle->document()->begin(); b.isValid(); b = b.next())
        liste << b.text();
    return liste;
}

// Anna's protocols over two weeks; 02.txt was deleted and its number taken again by the
// newest, so the numbers run against the dates.
void anna_anlegen(const working_folder& ordner)
{
    ordner.write("d/TippNachProt/Anna/01.txt", protokoll("01.12.2026"));
    ordner.write("d/TippNachProt/Anna/02.txt", protokoll("18.12.2026", 72, 36, 36, "2:00"));
    ordner.write("d/TippNachProt/Anna/03.txt", protokoll("05.12.2026"));
    ordner.write("d/TippNachProt/Anna/04.txt", protokoll("10.12.2026"));
    ordner.write("d/TippNachProt/Anna/05.txt", "kaputt\r\n");
}

QStringList texte_auf_seiten(const recording_printer& drucker, QList<int>* seiten = nullptr)
{
    QStringList texte;
    int seite = 0;
    for (const QString& op : to_list(drucker.page.operations)) {
        if (op == "BeginDoc()")
            ++seite;
        if (op.startsWith("TextOut(")) {
            texte << op;
            if (seiten)
                *seiten << seite;
        }
    }
    return texte;
}

}  // namespace

class tst_pupil_page : public QObject {
    Q_OBJECT
private slots:
    void newest_first()
    {
        working_folder ordner;
        anna_anlegen(ordner);
        TSchuelerseite seite(lesen("Anna"));
        seite.show();
        QCOMPARE(seite.titel->text(), "Anna: 4 Protokolle, 1 nicht lesbar");
        const QStringList b = bloecke(seite);
        QStringList koepfe;
        for (const QString& zeile : b)
            if (zeile.contains(".txt "))
                koepfe << zeile.left(17);
        QCOMPARE(koepfe, (QStringList{"02.txt   18.12.20", "04.txt   10.12.20", "03.txt   05.12.20",
                                      "01.txt   01.12.20", "05.txt   nicht le"}));
        // The stopped exercise: its share of what was typed, of the text, and where it stopped.
        QCOMPARE(b.value(1), QString::fromLatin1("         sofort richtig 100,0 % der getippten (50,0 % des Textes)   "
                                                 "abgebrochen nach 36 von 72"));
        // Opened on the newest.
        QCOMPARE(seite.protokolle->textCursor().blockNumber(), 0);
        QCOMPARE(seite.protokolle->verticalScrollBar()->value(), 0);
    }

    // The chart's x axis: the dates, oldest left.
    void progress_by_date()
    {
        working_folder ordner;
        anna_anlegen(ordner);
        TSchuelerseite seite(lesen("Anna"));
        seite.show();
        recording_surface aufnahme;
        auto* verlauf = control<canvas_widget>(seite, "verlauf");
        verlauf->set_recorder(&aufnahme);
        verlauf->resize(900, 260);
        QStringList daten;
        for (const QString& op : to_list(aufnahme.operations))
            if (op.startsWith("TextOut(") && op.endsWith(".)"))
                daten << op.section(',', 2).chopped(1);
        QCOMPARE(daten, (QStringList{"01.12.", "05.12.", "10.12.", "18.12."}));
        verlauf->set_recorder(nullptr);
    }

    void without_protocols()
    {
        working_folder ordner;
        QVERIFY(QDir().mkpath("d/TippNachProt/Cem"));
        TSchuelerseite seite(lesen("Cem"));
        seite.show();
        QCOMPARE(seite.titel->text(), "Cem: 0 Protokolle");
        QCOMPARE(bloecke(seite).value(0), "noch keine Protokolle");
        QVERIFY(!control<canvas_widget>(seite, "verlauf")->drawing().isNull());
    }

    // The widest figures a protocol can bring still fit a page of 1000 pixels.
    void nothing_cut_off_at_1000_pixels()
    {
        working_folder ordner;
        ordner.write("d/TippNachProt/Anna/01.txt", protokoll("01.12.2026", 720, 360, 1, "59:59", 999));
        TSchuelerseite seite(lesen("Anna"));
        seite.show();
        QVERIFY(QTest::qWaitForWindowExposed(&seite));
        // Restored from the whole screen to a window 1000 pixels wide.
        seite.setWindowState(Qt::WindowNoState);
        seite.resize(1000, 760);
        QTRY_COMPARE(seite.width(), 1000);
        QVERIFY(bloecke(seite).value(2).contains("Text zeigen 999"));
        QVERIFY2(seite.protokolle->document()->idealWidth() <= seite.protokolle->viewport()->width(),
                 qPrintable(QString("%1 > %2")
                                .arg(seite.protokolle->document()->idealWidth())
                                .arg(seite.protokolle->viewport()->width())));
        QCOMPARE(seite.protokolle->horizontalScrollBar()->maximum(), 0);
        QVERIFY(seite.titel->width() >= seite.titel->sizeHint().width());
    }

    void printing()
    {
        working_folder ordner;
        anna_anlegen(ordner);
        recording_printer drucker;
        scoped_printer drucker_gilt(drucker);
        error_box_recorder meldungen;
        TSchuelerseite seite(lesen("Anna"));
        seite.show();
        QTest::mouseClick(seite.drucken, Qt::LeftButton);
        QCOMPARE(drucker.documents, 1);
        QVERIFY(meldungen.texts.isEmpty());
        const QStringList ops = to_list(drucker.page.operations);
        QCOMPARE(ops.mid(0, 4), (QStringList{"BeginDoc()", "SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)",
                                              "brush_colour(255,255,255)"}));
        const QStringList texte = texte_auf_seiten(drucker);
        QCOMPARE(texte.value(0), "TextOut(100,-50,Anna: 4 Protokolle, 1 nicht lesbar)");
        // The chart under the title, the protocols under the chart, newest first.
        QVERIFY(texte.contains("TextOut(108,-138,sofort richtig in % der getippten)"));
        const int erstes = texte.indexOf(QString::fromLatin1("TextOut(100,-820,02.txt   18.12.2026   Vorlage: ohne \xC4nderungen am Text)"));
        QVERIFY(erstes > 0);
        QCOMPARE(texte.value(erstes + 1), "TextOut(100,-858,         sofort richtig 100,0 % der getippten (50,0 % des "
                                           "Textes)   abgebrochen nach 36 von 72)");
        QCOMPARE(texte.value(erstes + 3), "TextOut(100,-934,         Ein Hut )");
        // The marks in their colours, each run under its letters: 14.83 units a character.
        const int marken = ops.indexOf("TextOut(233,-972,....)");
        QVERIFY(marken > 0);
        QCOMPARE(ops.mid(marken - 1, 9),
                 (QStringList{"font_colour(0,128,0)", "TextOut(233,-972,....)", "font_name(courier new)",
                              "font_height(28)", "font_bold(1)", "font_colour(255,0,0)", "TextOut(292,-972,<)",
                              "font_name(courier new)", "font_height(28)"}));
        QVERIFY(texte.contains("TextOut(307,-972,..)"));
        QVERIFY(texte.contains("TextOut(337,-972,#)"));
        QVERIFY(texte.last().contains("05.txt   nicht lesbar: nur 1 Zeilen statt 35"));
        QVERIFY(ops.contains("font_colour(255,0,0)"));

        drucker.fail_begin = true;
        QTest::mouseClick(seite.drucken, Qt::LeftButton);
        QCOMPARE(meldungen.texts, QStringList{QString::fromLatin1("Zur Zeit ist kein Standarddrucker gew\xE4hlt.")});
    }

    // Forty protocols: four sheets, each with the title, no protocol torn over two sheets,
    // nothing below the printable rows.
    void long_page_on_several_sheets()
    {
        working_folder ordner;
        for (int i = 1; i <= 40; ++i)
            ordner.write(QString("d/TippNachProt/Anna/%1.txt").arg(i, 2, 10, QChar('0')),
                         protokoll(QString("%1.11.2026").arg(i % 28 + 1, 2, 10, QChar('0')).toLatin1()));
        recording_printer drucker;
        scoped_printer drucker_gilt(drucker);
        TSchuelerseite seite(lesen("Anna"));
        seite.DruckenClick();
        QCOMPARE(drucker.documents, 4);
        QList<int> seiten;
        const QStringList texte = texte_auf_seiten(drucker, &seiten);
        QList<int> koepfe(5), marken(5);
        for (int i = 0; i < texte.size(); ++i) {
            const int y = texte[i].section(',', 1, 1).toInt();
            QVERIFY2(y >= schuelerdruck::letzte_zeile, qPrintable(texte[i]));
            if (texte[i].contains(".txt   "))
                ++koepfe[seiten[i]];
            if (texte[i].endsWith(",#)"))
                ++marken[seiten[i]];
        }
        QCOMPARE(koepfe, (QList<int>{0, 8, 11, 11, 10}));
        QCOMPARE(marken, koepfe);
        QVERIFY(texte.contains("TextOut(100,-50,Anna: 40 Protokolle   Seite 2)"));
        QVERIFY(texte.contains("TextOut(100,-50,Anna: 40 Protokolle   Seite 4)"));
    }
};

int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_pupil_page test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pupil_page.moc"
