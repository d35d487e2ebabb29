// The practice sheet on the recording printer: every operation at its place and in order.

#include <QtTest>

#include <memory>
#include <optional>

#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"
#include "typing/practice_sheet.h"
#include "typing/preparation.h"

namespace {

// The whole page for the given slots, as the recording surface lists it.
QStringList expected_page(const QStringList& unchanged, const QStringList& changed)
{
    // The recorder lists coordinates in MM_LOMETRIC units of 0.1 mm, with y negative down the
    // page, so the name field at -70 sits 7 mm below the top.
    QStringList page{"BeginDoc()",
                     "SetMapMode(MM_LOMETRIC)",
                     "font_name(courier new)",
                     "font_colour(0,0,0)",
                     "font_height(40)",
                     "TextOut(1200,-70,Name: " + QString(25, '.') + ")",
                     QString::fromUtf8("TextOut(200,-120,Text  (unver\u00e4ndert):)")};
    for (int j = 1; j <= 10; ++j)
        page << QString("TextOut(750,%1,%2)").arg(-70 - 50 * j).arg(unchanged.value(j - 1));
    page << QString::fromUtf8("TextOut(200,-700,Text  (nach Vorgabe ver\u00e4ndert):)") << "font_height(80)";
    for (int k = 1; k <= 10; ++k)
        page << QString("TextOut(200,%1,%2)").arg(-700 - 80 * k).arg(changed.value(k - 1));
    for (int l = 1; l <= 10; ++l) {
        // Writing lines are 11 mm apart: l 1 gives y -1710 and l 10 gives -2700. Each is a
        // MoveTo/LineTo pair from x 200 to x 1800.
        const int y = -1600 - 110 * l;
        page << QString("MoveTo(200,%1)").arg(y) << QString("LineTo(1800,%1)").arg(y);
    }
    page << "EndDoc()";
    return page;
}

}  // namespace

class tst_practice_sheet : public QObject {
    Q_OBJECT
private slots:
    // Each test prints through its own recorder. cleanup drops the scoped printer before replacing
    // the recorder, so the next test starts with an empty page and a document count of zero.
    void init() { printer_in_use_.emplace(printer_); }
    void cleanup()
    {
        printer_in_use_.reset();
        printer_ = recording_printer();
    }

    void three_lines_at_their_places()
    {
        auto state = std::make_unique<shared_state>();
        // With these settings the expected page strips punctuation and upper-cases the changed
        // lines. Each unchanged line keeps a trailing space.
        state->Satzzeichen = 1;
        state->textvar = 2;
        // The single byte \xFC is expected to appear on the page as ü.
        uebungstext_vorbereiten(*state, {"Ein Hut.", "Zwei  H\xFCte!", "Drei"});
        QVERIFY(arbeitsvorlage_drucken(*state).ok());

        QCOMPARE(to_list(printer_.page.operations),
                 expected_page({"Ein Hut. ", QString::fromUtf8("Zwei  H\u00fcte! "), "Drei "},
                               {"EIN HUT ", QString::fromUtf8("ZWEI  H\u00dcTE "), "DREI "}));
        QCOMPARE(printer_.documents, 1);
    }

    void empty_changed_line_leaves_its_place_blank()
    {
        auto state = std::make_unique<shared_state>();
        state->Leerzeichen = 1;
        // Removing spaces turns the all-blank second line into an empty changed slot, while its
        // unchanged slot still shows one space.
        uebungstext_vorbereiten(*state, {"a b", "    ", "c"});
        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        QCOMPARE(to_list(printer_.page.operations), expected_page({"a b ", " ", "c "}, {"ab", "", "c"}));
    }

    void second_sheet_sets_everything_again()
    {
        auto state = std::make_unique<shared_state>();
        uebungstext_vorbereiten(*state, {"Hallo"});
        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        const auto first = to_list(printer_.page.operations);

        // Something else printed in between leaves another map mode, font and pen behind.
        surface& page = printer_.Canvas();
        page.SetMapMode(map_mode::MM_TEXT);
        page.set_font_name("Arial");
        page.set_font_height(50);
        page.set_font_colour(colour::red);
        page.set_pen_width(4);
        // Only the operations are cleared, not the document count, so the second sheet must repeat
        // every setting and the count reaches 2.
        printer_.page.clear();

        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        QCOMPARE(to_list(printer_.page.operations), first);
        QCOMPARE(printer_.documents, 2);
    }

    void sheet_sets_no_pen_brush_or_style()
    {
        auto state = std::make_unique<shared_state>();
        uebungstext_vorbereiten(*state, {"x"});
        QVERIFY(arbeitsvorlage_drucken(*state).ok());
        for (const QString& op : to_list(printer_.page.operations))
            QVERIFY2(!op.startsWith("pen_") && !op.startsWith("brush_") && !op.startsWith("font_bold"), qPrintable(op));
    }

    void printer_failure_is_returned_and_nothing_drawn()
    {
        auto state = std::make_unique<shared_state>();
        uebungstext_vorbereiten(*state, {"x"});
        // A failed begin must stop the sheet before BeginDoc, so not a single operation is
        // recorded.
        printer_.fail_begin = true;
        const io_result result = arbeitsvorlage_drucken(*state);
        QCOMPARE(result.code, io_code::no_default_printer);
        QVERIFY(printer_.page.operations.empty());
        // error_text yields CP1252 bytes, which are converted before the comparison.
        QCOMPARE(from_cp1252(error_text(result)), QString::fromUtf8("Zur Zeit ist kein Standarddrucker gew\u00e4hlt."));
    }

private:
    recording_printer printer_;
    // This is optional so that init can create it and cleanup can end it for each test.
    std::optional<scoped_printer> printer_in_use_;
};

QTEST_GUILESS_MAIN(tst_practice_sheet)
#include "tst_practice_sheet.moc"
