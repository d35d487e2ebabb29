// The protocol page on paper: the dialog's "speichern und drucken" sends the page through the
// program's default printer (the private CUPS scheduler's PDF queue) and, for comparison,
// straight into a PDF file; both pages are rasterised at 0.1 mm and measured.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "tests/fixed_clock.h"
#include "app/shared_state.h"
#include "tests/pdf_printer.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"
#include "typing/protocol.h"
#include "typing/tnp_dialog.h"

namespace {

// Courier new at a 5 mm cell: Liberation Mono, whose cell is 1.133 times its size and whose
// characters advance by 0.6 of it.
constexpr double advance = 0.6 * 50 / 1.133;

// Runs one exercise's protocol through the dialog: "speichern und drucken", name Anna, Enter.
// Returns the record as printed.
std::unique_ptr<shared_state> protocol_through_the_dialog()
{
    auto state = std::make_unique<shared_state>();
    state->datpfad = "daten\\";
    ein_hut_finished(*state);
    state->startzeit = time_of_day(10, 0, 0);
    protokoll_abschluss(*state);

    TTNP tnp(*state);
    tnp.show();
    QApplication::setActiveWindow(&tnp);
    QTest::mouseClick(control<QPushButton>(tnp, "Button6"), Qt::LeftButton);
    QTest::keyClicks(control<QLineEdit>(tnp, "n_ohne"), "Anna");
    QTest::keyClick(control<QLineEdit>(tnp, "n_ohne"), Qt::Key_Return);
    return tnp.isVisible() ? nullptr : std::move(state);
}

// Every line i sits in its own band: cell top 10 mm + i * 5.7 mm below the printable area's
// top, 5 mm high, starting 20 mm from its left edge.
void check_page(const QImage& page, QPoint origin, const shared_state& state)
{
    QVERIFY(!page.isNull());
    auto band = [&](int i) { return QRect(origin.x() + 150, origin.y() + 100 + 57 * i, 1850, 57); };
    for (int i = 1; i <= 35; ++i) {
        const QRect ink = page.isNull() ? QRect() : dark_box(page, band(i));
        const bool text = state.protokoll[i].str().find_first_not_of(' ') != std::string::npos;
        QVERIFY2(ink.isNull() != text, qPrintable(QString("line %1: %2").arg(i).arg(box_text(ink))));
    }

    // Line 1 "Name: Anna ..." begins at (200, 157) below and right of the origin.
    const QRect name = dark_box(page, band(1)).translated(-origin);
    QVERIFY2(near(name.left(), 200 + 4, 5) && name.top() >= 157 && name.top() <= 157 + 12, qPrintable(box_text(name)));

    // The opening brackets of lines 26 to 28 and 30 stand in column 32, one under the
    // other, 5.7 mm apart, as tall as a 5 mm font makes them.
    const int column = origin.x() + 200 + qRound(31 * advance);
    QList<QRect> brackets;
    for (int i : {26, 27, 28, 30}) {
        QRect b = dark_box(page, QRect(column, origin.y() + 100 + 57 * i, qRound(advance), 57));
        QVERIFY2(!b.isNull() && near(b.height(), 42, 7), qPrintable(QString("line %1: %2").arg(i).arg(box_text(b))));
        brackets << b;
    }
    QVERIFY2(near(brackets[1].top() - brackets[0].top(), 57, 2) && near(brackets[2].top() - brackets[1].top(), 57, 2)
                 && near(brackets[3].top() - brackets[2].top(), 2 * 57, 2),
             qPrintable(box_text(brackets[0]) + " " + box_text(brackets[3])));
    QVERIFY2(near(brackets[0].left(), brackets[3].left(), 2), qPrintable(box_text(brackets[0]) + " " + box_text(brackets[3])));

    // Line 35, the file's path of 30 characters, is the last: 2095 down, as wide as its text.
    const QRect path = dark_box(page, band(35)).translated(-origin);
    QVERIFY2(near(path.top(), 2095 + 6, 8) && near(path.right(), 200 + 30 * advance, 12), qPrintable(box_text(path)));
    QVERIFY(dark_box(page, QRect(origin.x(), origin.y() + 100 + 57 * 36, 2000, 600)).isNull());
}

}  // namespace

class tst_protocol_cups : public QObject {
    Q_OBJECT
private slots:
    void printed_through_the_default_printer()
    {
        QVERIFY2(!cups_output_folder().isEmpty(), "run through CTest: the CUPS fixture sets ZORBEL_CUPS_OUTPUT");
        scoped_printer printer_in_use(system_printer());
        working_folder folder;
        error_box_recorder boxes;
        cups_output output;
        const auto state = protocol_through_the_dialog();
        QVERIFY2(state, "the dialog stayed open");
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(!folder.read("daten/TippNachProt/Anna/01.txt").isEmpty());

        const QString pdf = output.next_pdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(output.failure()));
        QCOMPARE(pdf_info(pdf).pages, 1);
        check_page(rasterise(pdf), printable_origin(), *state);
    }

    void printed_into_a_pdf_file()
    {
        QTemporaryDir dir;
        pdf_printer printer(dir.filePath("protokoll.pdf"), 5.0);
        scoped_printer printer_in_use(printer);
        working_folder folder;
        error_box_recorder boxes;
        const auto state = protocol_through_the_dialog();
        QVERIFY2(state, "the dialog stayed open");
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(pdf_info(printer.file_name()).pages, 1);
        check_page(rasterise(printer.file_name()), QPoint(50, 50), *state);
    }

private:
    fixed_clock clock{time_of_day(10, 3, 7), "16.12.2026"};
    scoped_clock clock_in_use{clock};
};

QTEST_MAIN(tst_protocol_cups)
#include "tst_protocol_cups.moc"
