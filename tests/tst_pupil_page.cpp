// A pupil's page as a teacher uses it before a parents' evening: the newest protocol first
// (also where the program refilled a gap in the numbering), the chart by date, a pupil
// without protocols, nothing of the figures cut at 1000 pixels, and "drucken" with its
// recorded page, over several sheets for a long page, with the error picture on a sheet of
// its own, and without a printer.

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
QByteArray protocol_text(const QByteArray& date, int required = 7, int right = 7, int first_try = 6,
                     const QByteArray& time = "3:07", int shown = 0)
{
    QList<QByteArray> z = fixture_file("overview/ein_hut.txt").split('\n');
    z[0] = "Name: Anna" + QByteArray(26, ' ') + "TippNachProtokoll, " + date + "\r";
    z[24] = "ges. Text erfordert:                  " + QByteArray::number(required) + " richtige Eingaben\r";
    z[25] = "Arbeit beendet nach der        ( # )  " + QByteArray::number(right) + ". richtigen Eingabe\r";
    z[26] = "sofort richtige Eingaben:      ( . )  " + QByteArray::number(first_try) + "\r";
    z[27] = "zun\xE4" "chst falsche Eingaben:     ( ! )  " + QByteArray::number(right - first_try) + "\r";
    z[29] = "zun\xE4" "chst Zeigetaste gedr\xFC" "ckt:  ( z )  " + QByteArray::number(shown) + " mal\r";
    z[30] = "Arbeitszeit:" + QByteArray(26, ' ') + time + " min\r";
    return z.join('\n');
}

// The pupil's folder as the page reads it, exercise lines included.
schueler_ordner read(const QString& name)
{
    const klasse k = klasse_lesen("d\\");
    for (const auto& s : k.schueler)
        if (from_cp1252(s.name) == name)
            return schueler_ganz_lesen("d\\", s);
    return {};
}

QStringList blocks(const TSchuelerseite& page)
{
    QStringList list;
    for (QTextBlock b = page.protokolle->document()->begin(); b.isValid(); b = b.next())
        list << b.text();
    return list;
}

// Anna's protocols over two weeks; 02.txt was deleted and its number taken again by the
// newest, so the numbers run against the dates.
void make_anna(const working_folder& folder)
{
    folder.write("d/TippNachProt/Anna/01.txt", protocol_text("01.12.2026"));
    folder.write("d/TippNachProt/Anna/02.txt", protocol_text("18.12.2026", 72, 36, 36, "2:00"));
    folder.write("d/TippNachProt/Anna/03.txt", protocol_text("05.12.2026"));
    folder.write("d/TippNachProt/Anna/04.txt", protocol_text("10.12.2026"));
    folder.write("d/TippNachProt/Anna/05.txt", "kaputt\r\n");
}

QStringList texts_on_pages(const recording_printer& printer, QList<int>* pages = nullptr)
{
    QStringList texts;
    int page = 0;
    for (const QString& op : to_list(printer.page.operations)) {
        if (op == "BeginDoc()")
            ++page;
        if (op.startsWith("TextOut(")) {
            texts << op;
            if (pages)
                *pages << page;
        }
    }
    return texts;
}

}  // namespace

class tst_pupil_page : public QObject {
    Q_OBJECT
private slots:
    void newest_first()
    {
        working_folder folder;
        make_anna(folder);
        TSchuelerseite page(read("Anna"));
        page.show();
        QCOMPARE(page.titel->text(), "Anna: 4 Protokolle, 1 nicht lesbar");
        const QStringList b = blocks(page);
        QStringList heads;
        for (const QString& line : b)
            if (line.contains(".txt "))
                heads << line.left(17);
        QCOMPARE(heads, (QStringList{"02.txt   18.12.20", "04.txt   10.12.20", "03.txt   05.12.20",
                                      "01.txt   01.12.20", "05.txt   nicht le"}));
        // The stopped exercise: its share of what was typed, of the text, and where it stopped.
        QCOMPARE(b.value(1), QString::fromLatin1("         sofort richtig 100,0 % der getippten (50,0 % des Textes)   "
                                                 "abgebrochen nach 36 von 72"));
        // Opened on the newest.
        QCOMPARE(page.protokolle->textCursor().blockNumber(), 0);
        QCOMPARE(page.protokolle->verticalScrollBar()->value(), 0);
    }

    // The chart's x axis: the dates, oldest left.
    void progress_by_date()
    {
        working_folder folder;
        make_anna(folder);
        TSchuelerseite page(read("Anna"));
        page.show();
        recording_surface recording;
        auto* progress = control<canvas_widget>(page, "verlauf");
        progress->set_recorder(&recording);
        progress->resize(900, 260);
        QStringList data;
        for (const QString& op : to_list(recording.operations))
            if (op.startsWith("TextOut(") && op.endsWith(".)"))
                data << op.section(',', 2).chopped(1);
        QCOMPARE(data, (QStringList{"01.12.", "05.12.", "10.12.", "18.12."}));
        progress->set_recorder(nullptr);
    }

    void without_protocols()
    {
        working_folder folder;
        QVERIFY(QDir().mkpath("d/TippNachProt/Cem"));
        TSchuelerseite page(read("Cem"));
        page.show();
        QCOMPARE(page.titel->text(), "Cem: 0 Protokolle");
        QCOMPARE(blocks(page).value(0), "noch keine Protokolle");
        QVERIFY(!control<canvas_widget>(page, "verlauf")->drawing().isNull());
    }

    // The widest figures a protocol can bring still fit a page of 1000 pixels.
    void nothing_cut_off_at_1000_pixels()
    {
        working_folder folder;
        folder.write("d/TippNachProt/Anna/01.txt", protocol_text("01.12.2026", 720, 360, 1, "59:59", 999));
        TSchuelerseite page(read("Anna"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Restored from the whole screen to a window 1000 pixels wide.
        page.setWindowState(Qt::WindowNoState);
        page.resize(1000, 760);
        QTRY_COMPARE(page.width(), 1000);
        QVERIFY(blocks(page).value(2).contains("Text zeigen 999"));
        QVERIFY2(page.protokolle->document()->idealWidth() <= page.protokolle->viewport()->width(),
                 qPrintable(QString("%1 > %2")
                                .arg(page.protokolle->document()->idealWidth())
                                .arg(page.protokolle->viewport()->width())));
        QCOMPARE(page.protokolle->horizontalScrollBar()->maximum(), 0);
        QVERIFY(page.titel->width() >= page.titel->sizeHint().width());
    }

    void printing()
    {
        working_folder folder;
        make_anna(folder);
        recording_printer printer;
        scoped_printer printer_in_use(printer);
        error_box_recorder messages;
        TSchuelerseite page(read("Anna"));
        page.show();
        QTest::mouseClick(page.drucken, Qt::LeftButton);
        // The protocols on one sheet, the error picture on a second.
        QCOMPARE(printer.documents, 2);
        QVERIFY(messages.texts.isEmpty());
        const QStringList ops = to_list(printer.page.operations);
        QCOMPARE(ops.mid(0, 4), (QStringList{"BeginDoc()", "SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)",
                                              "brush_colour(255,255,255)"}));
        QList<int> pages;
        const QStringList all_texts = texts_on_pages(printer, &pages);
        const QStringList texts = all_texts.mid(0, pages.indexOf(2));
        QCOMPARE(texts.value(0), "TextOut(100,-50,Anna: 4 Protokolle, 1 nicht lesbar)");
        // The chart under the title, the protocols under the chart, newest first.
        QVERIFY(texts.contains("TextOut(108,-138,sofort richtig in % der getippten)"));
        const int first = texts.indexOf(QString::fromLatin1("TextOut(100,-820,02.txt   18.12.2026   Vorlage: ohne \xC4nderungen am Text)"));
        QVERIFY(first > 0);
        QCOMPARE(texts.value(first + 1), "TextOut(100,-858,         sofort richtig 100,0 % der getippten (50,0 % des "
                                           "Textes)   abgebrochen nach 36 von 72)");
        QCOMPARE(texts.value(first + 3), "TextOut(100,-934,         Ein Hut )");
        // The marks in their colours, each run under its letters: 14.83 units a character.
        const int marks = ops.indexOf("TextOut(233,-972,....)");
        QVERIFY(marks > 0);
        QCOMPARE(ops.mid(marks - 1, 9),
                 (QStringList{"font_colour(0,128,0)", "TextOut(233,-972,....)", "font_name(courier new)",
                              "font_height(28)", "font_bold(1)", "font_colour(255,0,0)", "TextOut(292,-972,<)",
                              "font_name(courier new)", "font_height(28)"}));
        QVERIFY(texts.contains("TextOut(307,-972,..)"));
        QVERIFY(texts.contains("TextOut(337,-972,#)"));
        QVERIFY(texts.last().contains("05.txt   nicht lesbar: nur 1 Zeilen statt 35"));
        QVERIFY(ops.contains("font_colour(255,0,0)"));
        QCOMPARE(all_texts.value(pages.indexOf(2)),
                 "TextOut(100,-50,Anna: 4 Protokolle, 1 nicht lesbar   Fehler je Zeichen, alle Protokolle)");
        QVERIFY(all_texts.contains(QString::fromLatin1("TextOut(100,-1056,H/h: 4 Gro\xDF-/Kleinfehler)")));

        printer.fail_begin = true;
        QTest::mouseClick(page.drucken, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QString::fromLatin1("Zur Zeit ist kein Standarddrucker gew\xE4hlt.")});
    }

    // Forty protocols: four sheets, each with the title, no protocol torn over two sheets,
    // nothing below the printable rows.
    void long_page_on_several_sheets()
    {
        working_folder folder;
        for (int i = 1; i <= 40; ++i)
            folder.write(QString("d/TippNachProt/Anna/%1.txt").arg(i, 2, 10, QChar('0')),
                         protocol_text(QString("%1.11.2026").arg(i % 28 + 1, 2, 10, QChar('0')).toLatin1()));
        recording_printer printer;
        scoped_printer printer_in_use(printer);
        TSchuelerseite page(read("Anna"));
        page.DruckenClick();
        QCOMPARE(printer.documents, 5);
        QList<int> pages;
        const QStringList texts = texts_on_pages(printer, &pages);
        QList<int> heads(6), marks(6);
        for (int i = 0; i < texts.size(); ++i) {
            const int y = texts[i].section(',', 1, 1).toInt();
            QVERIFY2(y >= schuelerdruck::letzte_zeile, qPrintable(texts[i]));
            if (texts[i].contains(".txt   "))
                ++heads[pages[i]];
            // The keyboard's # key on the error picture's sheet is no mark.
            if (texts[i].endsWith(",#)") && pages[i] <= 4)
                ++marks[pages[i]];
        }
        QCOMPARE(heads, (QList<int>{0, 8, 11, 11, 10, 0}));
        QCOMPARE(marks, heads);
        QVERIFY(texts.contains("TextOut(100,-50,Anna: 40 Protokolle   Seite 2)"));
        QVERIFY(texts.contains("TextOut(100,-50,Anna: 40 Protokolle   Seite 4)"));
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
