// Real printing: a page drawn through the program's default printer goes as a job to the
// private CUPS scheduler's default destination (a cups-pdf queue); the PDF that comes out is
// rasterised at one pixel per 0.1 mm and measured.

#include <QPrinterInfo>
#include <QtTest>

#include "ui/error_box.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"

class tst_surface_cups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void default_printer_is_the_private_queue();
    void page_comes_out_measured();
    void pages_of_one_run_keep_pen_and_font();
};

void tst_surface_cups::initTestCase()
{
    QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
    set_printer(&system_printer());
}

void tst_surface_cups::default_printer_is_the_private_queue()
{
    const QPrinterInfo destination = QPrinterInfo::defaultPrinter();
    QVERIFY(!destination.isNull());
    QCOMPARE(destination.printerName(), QStringLiteral("zorbel-pdf"));
}

void tst_surface_cups::page_comes_out_measured()
{
    cups_output output;
    error_box_recorder boxes;
    QVERIFY(Printer().BeginDoc().ok());
    surface& s = Printer().Canvas();
    s.SetMapMode(map_mode::MM_LOMETRIC);
    s.SetTextAlign(TA_LEFT);
    s.set_pen_colour(colour::black);
    s.set_brush_colour(colour::black);
    s.set_pen_width(1);
    // A reference square whose top-left corner is the origin.
    s.Rectangle(0, 0, 100, -100);
    // A frame 0.4 mm wide, white inside.
    s.set_pen_width(4);
    s.set_brush_colour(colour::white);
    s.Rectangle(200, -300, 1200, -800);
    // White letters on a black cell 10 mm high.
    s.set_font_name("courier new");
    s.set_font_height(100);
    s.set_brush_colour(colour::black);
    s.set_font_colour(colour::white);
    s.TextOut(500, -1000, "HHHH");
    QVERIFY(Printer().EndDoc().ok());
    QVERIFY(boxes.texts.isEmpty());

    const QString pdf = output.next_pdf();
    QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
    const pdf_facts facts = pdf_info(pdf);
    QCOMPARE(facts.pages, 1);
    QVERIFY2(std::abs(facts.page_mm.width() - 210) < 1 && std::abs(facts.page_mm.height() - 297) < 1,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(facts.page_mm.width()).arg(facts.page_mm.height())));
    const QImage page = rasterise(pdf);
    QVERIFY(!page.isNull());

    // The reference square: where the queue says the printable area begins.
    const QPoint origin = printable_origin();
    const QRect reference = dark_box(page, QRect(origin - QPoint(50, 50), QSize(200, 200)));
    QVERIFY2(near(reference.left(), origin.x()) && near(reference.top(), origin.y()),
             qPrintable(box_text(reference) + QStringLiteral(" origin %1,%2").arg(origin.x()).arg(origin.y())));
    QVERIFY2(near(reference.width(), 100) && near(reference.height(), 100), qPrintable(box_text(reference)));

    // Everything else measured from the reference's corner, within 0.3 mm.
    const QPoint o = reference.topLeft();
    const QRect frame = dark_box(page, QRect(o + QPoint(150, 250), QSize(1100, 600)));
    QVERIFY2(near(frame.left() - o.x(), 200) && near(frame.top() - o.y(), 300) && near(frame.right() + 1 - o.x(), 1200) &&
                 near(frame.bottom() + 1 - o.y(), 800),
             qPrintable(box_text(frame.translated(-o))));
    QVERIFY(dark_box(page, QRect(o + QPoint(210, 310), QSize(980, 480))).isNull());
    const QRect side = dark_box(page, QRect(o + QPoint(150, 500), QSize(100, 1)));
    QVERIFY2(near(side.width(), 4, 1.5), qPrintable(box_text(side)));

    const QRect cell = dark_box(page, QRect(o + QPoint(450, 950), QSize(600, 200)));
    QVERIFY2(near(cell.left() - o.x(), 500) && near(cell.top() - o.y(), 1000) && near(cell.height(), 100) &&
                 near(cell.width(), 4 * 0.6 * 100 / 1.1328),
             qPrintable(box_text(cell.translated(-o))));
    int white = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
        white += grey(page, x, cell.top() + 50) > 192 ? 1 : 0;
    QVERIFY2(white > 20, "the letters are missing from the cell");
}

void tst_surface_cups::pages_of_one_run_keep_pen_and_font()
{
    cups_output output;
    QVERIFY(Printer().BeginDoc().ok());
    Printer().Canvas().SetMapMode(map_mode::MM_LOMETRIC);
    Printer().Canvas().set_pen_width(20);
    Printer().Canvas().MoveTo(200, -200);
    Printer().Canvas().LineTo(200, -200);
    QVERIFY(Printer().EndDoc().ok());
    // The second job sets only its map mode: its dot has the 2 mm pen of the first.
    QVERIFY(Printer().BeginDoc().ok());
    Printer().Canvas().SetMapMode(map_mode::MM_LOMETRIC);
    Printer().Canvas().MoveTo(400, -200);
    Printer().Canvas().LineTo(400, -200);
    QVERIFY(Printer().EndDoc().ok());

    const QString first = output.next_pdf();
    QVERIFY2(!first.isEmpty(), qPrintable(output.failure()));
    const QString second = output.next_pdf();
    QVERIFY2(!second.isEmpty(), qPrintable(output.failure()));
    const QImage one = rasterise(first), two = rasterise(second);
    const QRect a = dark_box(one), b = dark_box(two);
    QVERIFY2(near(a.width(), 20, 2) && near(b.width(), 20, 2) && near(b.height(), 20, 2),
             qPrintable(box_text(a) + " " + box_text(b)));
    QVERIFY2(near(b.left() - a.left(), 200) && near(b.top() - a.top(), 0), qPrintable(box_text(a) + " " + box_text(b)));
}

QTEST_MAIN(tst_surface_cups)
#include "tst_surface_cups.moc"
