// The printed class table on paper: the overview's "drucken" sends the table of a class of
// 30 through the default printer (the private CUPS scheduler's PDF queue) and, for
// comparison, straight into a PDF file; both pages are rasterised at 0.1 mm and measured.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "overview/class_print.h"
#include "overview/overview_window.h"
#include "tests/pdf_printer.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"

namespace {

constexpr int pupils = 30;

void make_class(const working_folder& folder)
{
    const QByteArray protocol = fixture_file("overview/ein_hut.txt");
    for (int i = 1; i <= pupils; ++i)
        folder.write(QString("d/TippNachProt/Kind %1/01.txt").arg(i, 2, 10, QChar('0')), protocol);
}

void click_print()
{
    TProtokolle w("d\\");
    w.show();
    QTest::mouseClick(control<QPushButton>(w, "Drucken"), Qt::LeftButton);
}

// Positions in 0.1 mm from the printable area's top-left corner `o`.
void check_page(const QImage& page, QPoint o)
{
    using namespace klassendruck;
    QVERIFY(!page.isNull());

    // The title, 4 mm capitals, 1 cm from the left, 5 mm down.
    const QRect title = dark_box(page, QRect(o + QPoint(0, 30), QSize(2000, 70))).translated(-o);
    QVERIFY2(near(title.left(), links + 4, 6) && title.top() >= titel_oben * -1 && title.top() <= -titel_oben + 12,
             qPrintable(box_text(title)));

    // The rule under the heads: 0.3 mm thick, as wide as a row of 119 characters.
    const QRect rule = dark_box(page, QRect(o + QPoint(0, -linie_kopf - 8), QSize(2050, 16))).translated(-o);
    QVERIFY2(near(rule.left(), links, 4) && near(rule.right() + 1, links + tabellen_breite, 4) && near(rule.height(), 3, 2),
             qPrintable(box_text(rule)));

    // Every pupil's row 4.2 mm below the one before; the names all begin with a capital K,
    // so their ink starts at the same height in each cell.
    QList<int> top;
    int right = 0;
    for (int i = 0; i < pupils; ++i) {
        const QRect strip(o + QPoint(0, -erste_zeile + zeilen_abstand * i), QSize(2050, zeilen_hoehe));
        const QRect ink = dark_box(page, strip).translated(-o);
        QVERIFY2(!ink.isNull(), qPrintable(QString("row %1 empty").arg(i)));
        QVERIFY2(near(ink.left(), links + 2, 5), qPrintable(QString("row %1: %2").arg(i).arg(box_text(ink))));
        top << ink.top();
        right = std::max(right, ink.right() + 1);
    }
    for (int i = 1; i < pupils; ++i)
        QVERIFY2(near(top[i] - top[i - 1], zeilen_abstand, 2), qPrintable(QString("row %1 at %2, row %3 at %4")
                                                                             .arg(i - 1).arg(top[i - 1]).arg(i).arg(top[i])));
    // The last figure column ends where the rule does: the font advances as the layout expects.
    QVERIFY2(near(right, links + tabellen_breite, 12), qPrintable(QString("rows end at %1").arg(right)));
    QVERIFY(right < 2000);

    // The rule above the class row and the row itself, and nothing below it.
    const int y_rest = -erste_zeile + pupils * zeilen_abstand;
    const QRect second = dark_box(page, QRect(o + QPoint(0, y_rest - 4), QSize(2050, 12))).translated(-o);
    QVERIFY2(near(second.top(), y_rest + 5 - 1, 3) && near(second.width(), tabellen_breite, 6), qPrintable(box_text(second)));
    const QRect class_row = dark_box(page, QRect(o + QPoint(0, y_rest + 12), QSize(2050, 40))).translated(-o);
    QVERIFY2(near(class_row.left(), links + 2, 5) && near(class_row.height(), 28, 10), qPrintable(box_text(class_row)));
    QVERIFY(dark_box(page, QRect(o + QPoint(0, y_rest + 60), QSize(2000, 2000))).isNull());
}

}  // namespace

class tst_overview_cups : public QObject {
    Q_OBJECT
private:
    QTemporaryDir cache_folder;

private slots:
    // The overview keeps its figures in the user's cache folder; the tests keep theirs apart.
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_folder.path())); }
    void printed_through_the_default_printer()
    {
        QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
        scoped_printer printer_in_use(system_printer());
        working_folder folder;
        make_class(folder);
        error_box_recorder boxes;
        cups_output output;
        click_print();
        QVERIFY(boxes.texts.isEmpty());

        const QString pdf = output.next_pdf();
        QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
        const pdf_facts facts = pdf_info(pdf);
        QCOMPARE(facts.pages, 1);
        QVERIFY2(std::abs(facts.page_mm.width() - 210) < 1 && std::abs(facts.page_mm.height() - 297) < 1,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(facts.page_mm.width()).arg(facts.page_mm.height())));
        check_page(rasterise(pdf), printable_origin());
    }

    void printed_into_a_pdf_file()
    {
        QTemporaryDir dir;
        pdf_printer printer(dir.filePath("klasse.pdf"), 5.0);
        scoped_printer printer_in_use(printer);
        working_folder folder;
        make_class(folder);
        error_box_recorder boxes;
        click_print();
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(pdf_info(printer.file_name()).pages, 1);
        check_page(rasterise(printer.file_name()), QPoint(50, 50));
    }
};

QTEST_MAIN(tst_overview_cups)
#include "tst_overview_cups.moc"
