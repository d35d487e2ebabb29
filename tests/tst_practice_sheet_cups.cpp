// The practice sheet on paper: printed through the program's default printer (the private
// CUPS scheduler's PDF queue) and, for comparison, straight into a PDF file; both pages are
// rasterised at 0.1 mm and measured against the sheet's layout.

#include <QDir>
#include <QtTest>
#include <memory>

#include "app/shared_state.h"
#include "tests/pdf_printer.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"
#include "typing/practice_sheet.h"
#include "typing/preparation.h"

namespace {

// Courier new advances by 0.6 of its pixel size, and its cell is 1.133 times that size.
double advance(int cell) { return 0.6 * cell / 1.133; }

// Three lines of text, punctuation removed and upper case: the sheet a teacher would print.
std::unique_ptr<shared_state> three_lines()
{
    auto state = std::make_unique<shared_state>();
    state->textvar = 2;
    state->Satzzeichen = 1;
    uebungstext_vorbereiten(*state, {"Der Hund bellt.", "Die Katze miaut!", "Wo ist die Maus?"});
    return state;
}

// The page measured from the printable area's top-left corner (`origin`, in raster pixels of
// 0.1 mm; y grows downwards on the raster, so page y -120 is 120 pixels below the origin).
void check_page(const QImage& page, QPoint origin, const shared_state& state)
{
    QVERIFY(!page.isNull());
    const auto ink = [&](int left, int top, int width, int height, int threshold = 128) {
        return dark_box(page, QRect(origin.x() + left, origin.y() + top, width, height), threshold).translated(-origin);
    };

    // "Name: " and 25 full stops at (1200, 70), 4 mm font: 31 characters wide.
    const QRect name = ink(1150, 60, 900, 50);
    QVERIFY2(near(name.left(), 1200 + 3, 6) && near(name.right(), 1200 + 31 * advance(40) - 6, 10)
                 && near(name.top(), 70 + 8, 8),
             qPrintable(box_text(name)));

    // The heading at (200, 120) and the first unchanged line on its line at x 750.
    const QRect heading = ink(150, 110, 560, 50);
    QVERIFY2(near(heading.left(), 200 + 2, 6) && near(heading.top(), 120 + 6, 8) && heading.height() <= 45,
             qPrintable(box_text(heading)));
    for (int j = 1; j <= 10; ++j) {
        const QRect line = ink(720, 70 + 50 * j - 5, 1400, 50);
        const bool text = j <= state.textzeilen;
        QVERIFY2(line.isNull() != text, qPrintable(QString("unchanged line %1: %2").arg(j).arg(box_text(line))));
        if (text)
            QVERIFY2(near(line.left(), 750 + 2, 6) && near(line.top(), 70 + 50 * j + 6, 8),
                     qPrintable(QString("unchanged line %1: %2").arg(j).arg(box_text(line))));
    }
    // "Der Hund bellt. " is 15 characters wide, up to the full stop.
    const QRect first_line = ink(720, 115, 1400, 50);
    QVERIFY2(near(first_line.right(), 750 + 15 * advance(40) - 6, 12), qPrintable(box_text(first_line)));

    // The second heading at (200, 700), then the changed lines in 8 mm print.
    const QRect heading2 = ink(150, 690, 1000, 50);
    QVERIFY2(near(heading2.top(), 700 + 6, 8) && near(heading2.left(), 200 + 2, 6), qPrintable(box_text(heading2)));
    for (int k = 1; k <= 10; ++k) {
        const QRect line = ink(150, 700 + 80 * k - 2, 1900, 80);
        const bool text = !state.veraendert[k].empty();
        QVERIFY2(line.isNull() != text, qPrintable(QString("changed line %1: %2").arg(k).arg(box_text(line))));
        if (text) {
            // Capitals of an 8 mm cell: about 5 mm tall, starting 1.3 mm below the cell's top.
            QVERIFY2(near(line.left(), 200 + 4, 8) && near(line.top(), 700 + 80 * k + 13, 8)
                         && near(line.height(), 50, 12),
                     qPrintable(QString("changed line %1: %2").arg(k).arg(box_text(line))));
        }
    }
    // "DER HUND BELLT" without its full stop: 14 characters of the large font.
    const QRect large = ink(150, 778, 1900, 80);
    QVERIFY2(near(large.right(), 200 + 14 * advance(80) - 8, 16), qPrintable(box_text(large)));

    // Ten writing lines 16 cm long, 11 mm apart, from 171 mm down; nothing between them.
    for (int l = 1; l <= 10; ++l) {
        const int y = 1600 + 110 * l;
        const QRect line = ink(100, y - 20, 1900, 40, 200);
        QVERIFY2(near(line.left(), 200, 3) && near(line.right(), 1800, 3) && near(line.center().y(), y, 2)
                     && line.height() <= 6,
                 qPrintable(QString("writing line %1: %2").arg(l).arg(box_text(line))));
        QVERIFY(ink(100, y + 20, 1900, 70, 200).isNull());
    }
    QVERIFY(ink(0, 2740, 2000, 200, 200).isNull());
}

}  // namespace

class tst_practice_sheet_cups : public QObject {
    Q_OBJECT
private slots:
    void printed_through_the_default_printer()
    {
        QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
        scoped_printer printer_in_use(system_printer());
        const auto state = three_lines();
        cups_output output;
        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        const QString pdf = output.next_pdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
        QCOMPARE(pdf_info(pdf).pages, 1);
        const QImage page = rasterise(pdf);
        page.save(QDir::temp().filePath("practice_sheet_cups.png"));
        check_page(page, printable_origin(), *state);
    }

    void printed_into_a_pdf_file_twice()
    {
        QTemporaryDir dir;
        pdf_printer printer(dir.filePath("vorlage.pdf"), 5.0);
        scoped_printer printer_in_use(printer);
        const auto state = three_lines();
        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        const QImage first = rasterise(printer.file_name());
        QCOMPARE(pdf_info(printer.file_name()).pages, 1);
        first.save(QDir::temp().filePath("practice_sheet.png"));
        check_page(first, QPoint(50, 50), *state);

        // A second sheet in the same run comes out the same.
        printer.set_file_name(dir.filePath("zweite.pdf"));
        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        QCOMPARE(rasterise(printer.file_name()), first);
    }
};

QTEST_MAIN(tst_practice_sheet_cups)
#include "tst_practice_sheet_cups.moc"
