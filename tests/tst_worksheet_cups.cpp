// The worksheet on paper: "drucken" in the dialog sends the page through the program's default
// printer (the private CUPS scheduler's PDF queue) and, for comparison, straight into a PDF
// file; both pages are rasterised at 0.1 mm and the outlines measured.

#include <QApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "app/shared_state.h"
#include "tests/pdf_printer.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"
#include "worksheet/boxschrift_dialog.h"

namespace {

// 10 mm, vereinfachte Ausgangsschrift, head text printed, no marks: the outlines alone.
// Returns whether the dialog printed and closed without an error box.
bool worksheet_through_the_dialog(const QStringList& lines)
{
    working_folder folder;
    folder.write("kvt.ina", "lok\r\n0 0 1 1\r\n");
    error_box_recorder boxes;
    shared_state state;
    TBoxschrift dialog(state);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTest::mouseClick(control<QPushButton>(dialog, "Button5"), Qt::LeftButton);
    auto* memo = control<QTextEdit>(dialog, "Memo1");
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
    QTest::mouseClick(control<QPushButton>(dialog, "Button2"), Qt::LeftButton);
    return !dialog.isVisible() && boxes.texts.isEmpty();
}

// Positions relative to the printable area's top-left corner, in 0.1 mm down and right.
void check_page(const QImage& page, QPoint origin)
{
    QVERIFY(!page.isNull());
    const auto area = [&origin](int left, int top, int width, int height) {
        return QRect(origin.x() + left, origin.y() + top, width, height);
    };
    // Thin outlines of 0.1 mm come out grey: count anything clearly darker than paper.
    constexpr int threshold = 200;

    // Hallo: from x 200 to 358, from its ascender line 117 mm to its base line 124 mm down.
    const QRect hallo_box = dark_box(page, area(150, 1120, 225, 160), threshold).translated(-origin);
    QVERIFY2(near(hallo_box.left(), 200) && near(hallo_box.right(), 358), qPrintable(box_text(hallo_box)));
    QVERIFY2(near(hallo_box.width(), 158) && near(hallo_box.height(), 70), qPrintable(box_text(hallo_box)));
    QVERIFY2(near(hallo_box.bottom(), 1240) && near(hallo_box.top(), 1170), qPrintable(box_text(hallo_box)));

    // Welt one gap of 3.3 mm further, W 4.3 mm wide.
    const QRect welt_box = dark_box(page, area(375, 1120, 250, 160), threshold).translated(-origin);
    QVERIFY2(near(welt_box.left() - hallo_box.right(), 33), qPrintable(box_text(welt_box)));
    QVERIFY2(near(welt_box.width(), 524 - 391) && near(welt_box.bottom(), 1240), qPrintable(box_text(welt_box)));

    // Inside Hallo at the x-height of the o: the step down from the second l (ascender) to o.
    const QRect o_top = dark_box(page, area(330, 1190, 25, 10), threshold).translated(-origin);
    QVERIFY2(near(o_top.top(), 1195), qPrintable(box_text(o_top)));

    // Line 2 ("3 Affen"): two gaps before A; from the ascender line 131 mm down to the f's
    // descender line, 3 mm below the second base line at 138 mm.
    const QRect affen_box = dark_box(page, area(150, 1280, 500, 160), threshold).translated(-origin);
    QVERIFY2(near(affen_box.left(), 200 + 2 * 33) && near(affen_box.top(), 1310) && near(affen_box.bottom(), 1410),
             qPrintable(box_text(affen_box)));

    // The header and the head text in courier.
    QVERIFY(!dark_box(page, area(1200, 80, 800, 40)).isNull());
    QVERIFY(!dark_box(page, area(200, 140, 350, 40)).isNull());
    const QRect head = dark_box(page, area(150, 230, 1500, 60)).translated(-origin);
    QVERIFY2(near(head.left(), 200, 10) && head.top() >= 230, qPrintable(box_text(head)));
    // Nothing between the head lines and the first outline, nothing below line 2.
    QVERIFY(dark_box(page, area(0, 400, 2000, 700)).isNull());
    QVERIFY(dark_box(page, area(0, 1420, 2000, 1400), threshold).isNull());
}

}  // namespace

class tst_worksheet_cups : public QObject {
    Q_OBJECT
private slots:
    void printed_through_the_default_printer()
    {
        QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
        scoped_printer printer_in_use(system_printer());
        cups_output output;
        QVERIFY(worksheet_through_the_dialog({"Hallo Welt", "3 Affen"}));
        const QString pdf = output.next_pdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
        QCOMPARE(pdf_info(pdf).pages, 1);
        check_page(rasterise(pdf), printable_origin());
    }

    void printed_into_a_pdf_file()
    {
        QTemporaryDir dir;
        pdf_printer printer(dir.filePath("arbeitsblatt.pdf"), 5.0);
        scoped_printer printer_in_use(printer);
        QVERIFY(worksheet_through_the_dialog({"Hallo Welt", "3 Affen"}));
        QCOMPARE(pdf_info(printer.file_name()).pages, 1);
        check_page(rasterise(printer.file_name()), QPoint(50, 50));
    }
};

QTEST_MAIN(tst_worksheet_cups)
#include "tst_worksheet_cups.moc"
