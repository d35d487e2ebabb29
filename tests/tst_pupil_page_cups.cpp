// A pupil's page on paper: "drucken" on the pupil's page sends it through the default printer
// (the private CUPS scheduler's PDF queue), the protocols and then the error picture's sheet,
// and, for comparison, the protocols straight into a PDF file; both pages are rasterised at
// 0.1 mm and measured: the title, the chart's axes under it, the newest protocol under the
// chart, nothing below the last row.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "overview/class_folder.h"
#include "overview/pupil_page.h"
#include "overview/pupil_print.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "tests/cups_support.h"
#include "tests/pdf_printer.h"
#include "tests/test_support.h"

namespace {

// Anna with three protocols over two weeks; "drucken" clicked, or the protocols printed
// without the error picture.
void click_print(bool protocols_only = false)
{
    working_folder folder;
    const QByteArray protocol = fixture_file("overview/ein_hut.txt");
    for (int i = 1; i <= 3; ++i) {
        QByteArray p = protocol;
        p.replace("16.12.2026", QByteArray::number(10 + i) + ".12.2026");
        folder.write(QString("d/TippNachProt/Anna/0%1.txt").arg(i), p);
    }
    const klasse k = klasse_lesen("d\\");
    QCOMPARE(k.schueler.size(), std::size_t(1));
    if (protocols_only) {
        QVERIFY(schuelerseite_drucken(Printer(), schueler_ganz_lesen("d\\", k.schueler[0])).ok());
        return;
    }
    TSchuelerseite page(schueler_ganz_lesen("d\\", k.schueler[0]));
    page.show();
    QTest::mouseClick(page.drucken, Qt::LeftButton);
}

// Positions in 0.1 mm from the printable area's top-left corner `o`.
void check_page(const QImage& page, QPoint o)
{
    using namespace schuelerdruck;
    QVERIFY(!page.isNull());

    // The title, 4 mm capitals, 1 cm from the left, 5 mm down.
    const QRect title = dark_box(page, QRect(o + QPoint(0, 30), QSize(2000, 70))).translated(-o);
    QVERIFY2(near(title.left(), links + 4, 6) && title.top() >= -titel_oben && title.top() <= -titel_oben + 12,
             qPrintable(box_text(title)));

    // The chart's x axis, 0.2 mm thick, from the per-cent axis to the speed axis: the chart's
    // 46-pixel margins at 0.2 mm a pixel, its bottom 44 pixels above the chart's end.
    const int axis_y = -verlauf_oben + (verlauf_hoehe / verlauf_einheit - 44) * verlauf_einheit;
    const QRect axis = dark_box(page, QRect(o + QPoint(185, axis_y - 6), QSize(1610, 12))).translated(-o);
    // (The box takes in the foot of the per-cent axis above the line too.)
    QVERIFY2(near(axis.left(), links + 46 * verlauf_einheit, 3) && axis.right() >= 1790 && axis.height() <= 8
                 && near(axis.bottom(), axis_y + 1, 2),
             qPrintable(box_text(axis)));
    // The per-cent axis rises from it.
    const QRect vertical = dark_box(page, QRect(o + QPoint(188, -verlauf_oben + 70), QSize(8, axis_y + verlauf_oben - 80)))
                                .translated(-o);
    QVERIFY2(vertical.height() > axis_y + verlauf_oben - 90, qPrintable(box_text(vertical)));

    // The newest protocol's head line under the chart, in 2.8 mm fixed pitch.
    const QRect head = dark_box(page, QRect(o + QPoint(0, -erste_zeile), QSize(2000, zeilen_hoehe))).translated(-o);
    QVERIFY2(near(head.left(), links + 2, 5) && head.top() >= -erste_zeile && head.bottom() < -erste_zeile + zeilen_hoehe,
             qPrintable(box_text(head)));
    // Nothing under the last protocol's rows (3 protocols of 6 rows from the first).
    const int end = -erste_zeile + 18 * zeilen_abstand;
    QVERIFY(dark_box(page, QRect(o + QPoint(0, end), QSize(2000, 2000))).isNull());
    QVERIFY(!dark_box(page, QRect(o + QPoint(0, end - 6 * zeilen_abstand), QSize(2000, 6 * zeilen_abstand))).isNull());
}

// The PDF holds one A4 page, as measured by check_page.
void check_pdf(const QString& pdf, QPoint o)
{
    const pdf_facts facts = pdf_info(pdf);
    QCOMPARE(facts.pages, 1);
    QVERIFY2(std::abs(facts.page_mm.width() - 210) < 1 && std::abs(facts.page_mm.height() - 297) < 1,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(facts.page_mm.width()).arg(facts.page_mm.height())));
    check_page(rasterise(pdf), o);
}

}  // namespace

class tst_pupil_page_cups : public QObject {
    Q_OBJECT
private slots:
    void printed_through_the_default_printer()
    {
        QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
        scoped_printer printer_in_use(system_printer());
        error_box_recorder boxes;
        cups_output output;
        click_print();
        QVERIFY(boxes.texts.isEmpty());
        const QString pdf = output.next_pdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
        check_pdf(pdf, printable_origin());
        // The error picture follows as a job of its own: its title where the page's is.
        const QString error_pdf = output.next_pdf();
        QVERIFY2(!error_pdf.isEmpty(), qPrintable(output.failure()));
        const QImage sheet = rasterise(error_pdf);
        const QRect title_box = dark_box(sheet, QRect(printable_origin() + QPoint(0, 30), QSize(2000, 70)));
        QVERIFY2(!title_box.isNull() && title_box.left() - printable_origin().x() < schuelerdruck::links + 20, "no title");
    }

    void printed_into_a_pdf_file()
    {
        QTemporaryDir dir;
        pdf_printer printer(dir.filePath("anna.pdf"), 5.0);
        scoped_printer printer_in_use(printer);
        error_box_recorder boxes;
        click_print(true);
        QVERIFY(boxes.texts.isEmpty());
        check_pdf(printer.file_name(), QPoint(50, 50));
    }
};

QTEST_MAIN(tst_pupil_page_cups)
#include "tst_pupil_page_cups.moc"
