// Inputs that once broke an invariant under fuzzing, kept as cases of their own and driven
// the way a teacher reaches them.

#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <cstdio>
#include <memory>

#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "worksheet/boxschrift_dialog.h"

namespace {

// The worksheet dialog of one run, over a settings file in a fresh working folder. The dialog
// stands alone rather than among the program's windows, as each case needs only it.
struct worksheet_run {
    working_folder folder;
    recording_printer printer;
    scoped_printer printer_in_use{printer};
    shared_state state;
    std::unique_ptr<TBoxschrift> dialog = std::make_unique<TBoxschrift>(state);

    // Opens the dialog, confirms the options, types the text and prints.
    bool print(const QString& text)
    {
        printer.page.clear();
        dialog->show();
        dialog->activateWindow();
        if (!wait_until_active(dialog.get()))
            return false;
        control<QPushButton>(*dialog, "Button5")->click();
        control<QTextEdit>(*dialog, "Memo1")->setPlainText(text);
        control<QPushButton>(*dialog, "Button2")->click();
        return !dialog->isVisible();
    }
};

struct outline_extent {
    int points = 0;
    int lowest = 0;
    int highest = -100000;
};

outline_extent outlines(const std::vector<std::string>& operations)
{
    outline_extent extent;
    extent.lowest = 0;
    for (const auto& op : operations) {
        int x = 0, y = 0;
        if (std::sscanf(op.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
            ++extent.points;
            extent.lowest = std::min(extent.lowest, y);
            extent.highest = std::max(extent.highest, y);
        }
    }
    return extent;
}

}  // namespace

class tst_regressions : public QObject {
    Q_OBJECT
private slots:
    void damaged_size_after_a_valid_page_stays_on_the_sheet();
};

// A page printed at 10 mm set the metrics for eleven lines; then kvt.ina was edited by hand
// to a size the dialog does not offer. The page alone would have taken the lines per page
// of 10 mm and the heights of 20 mm, drawing its last lines below the bottom of the sheet.
// The dialog brings the size into range first, so metrics and heights belong together.
void tst_regressions::damaged_size_after_a_valid_page_stays_on_the_sheet()
{
    worksheet_run run;
    run.folder.write("kvt.ina", "lok\r\n0 0 0 0\r\n");
    QString eleven_lines;
    for (int i = 0; i < 11; ++i)
        eleven_lines += "Zeile\n";
    QVERIFY(run.print(eleven_lines));
    QCOMPARE(run.state.seitenzeilen, 11);

    run.folder.write("kvt.ina", "lok\r\n0 5 0 0\r\n");
    QVERIFY(run.print(eleven_lines));
    const outline_extent page = outlines(run.printer.page.operations);
    QVERIFY(page.points > 0);
    QVERIFY2(page.lowest >= -2970, qPrintable(QString("an outline at y %1, below an A4 sheet").arg(page.lowest)));
    QVERIFY(page.highest <= -1100);
    QCOMPARE(run.state.Groesse, 2);
    QCOMPARE(run.state.seitenzeilen, 7);
    QCOMPARE(run.folder.read("kvt.ina"), QByteArray("lok\r\n0 2 0 0\r\n"));
}

QTEST_MAIN(tst_regressions)
#include "tst_regressions.moc"
