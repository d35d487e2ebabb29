// Exercise text preparation: displayed lines and options in, unchanged and changed lines out.

#include <QtTest>

#include <memory>

#include "app/shared_state.h"
#include "typing/preparation.h"

namespace {

using lines = QList<QByteArray>;

// Converts the displayed lines to the `std::string` vector that `uebungstext_vorbereiten` takes,
// keeping their order and empty entries.
std::vector<std::string> to_vector(const lines& list)
{
    std::vector<std::string> out;
    for (const auto& line : list)
        out.push_back(line.toStdString());
    return out;
}

// Reads only slots 1 to `uebungszeilen_max` of the prepared arrays. Slot 0 and the last slot
// (index `uebungszeilen_max + 1`) are left out, and the tests check the last slot separately.
lines slots_of(const std::array<std::string, uebungszeilen_max + 2>& filled)
{
    lines out;
    for (int k = 1; k <= uebungszeilen_max; ++k)
        out << QByteArray::fromStdString(filled[k]);
    return out;
}

// Pads a list of the first lines to all ten slots.
lines ten(lines first)
{
    // A list that already has `uebungszeilen_max` entries or more comes back unchanged; a shorter
    // one gets empty lines appended until it fills every slot.
    while (first.size() < uebungszeilen_max)
        first << QByteArray();
    return first;
}

}  // namespace

class tst_preparation : public QObject {
    Q_OBJECT
private slots:
    // In each row, every kept line appears in `unveraendert` trimmed of outer blanks with exactly
    // one blank appended, and `veraendert` is that line after the chosen options. `textzeilen`
    // counts the lines kept.
    void preparation_data()
    {
        QTest::addColumn<lines>("displayed");
        QTest::addColumn<int>("textvar");
        QTest::addColumn<int>("Leerzeichen");
        QTest::addColumn<int>("Satzzeichen");
        QTest::addColumn<int>("textzeilen");
        QTest::addColumn<lines>("unveraendert");
        QTest::addColumn<lines>("veraendert");

        QTest::newRow("trimmed, no options")
            << lines{"  Der Hund bellt.  ", "Die Katze"} << 0 << 0 << 0 << 2
            << ten({"Der Hund bellt. ", "Die Katze "}) << ten({"Der Hund bellt. ", "Die Katze "});
        // The empty second line takes no slot, so "Drei" lands in slot 2 and the count is 2, not
        // 3.
        QTest::newRow("empty line skipped, later lines move up")
            << lines{"Eins", "", "Drei"} << 0 << 0 << 0 << 2
            << ten({"Eins ", "Drei "}) << ten({"Eins ", "Drei "});

        // Only the first ten of twelve lines are stored, and `textzeilen` stops at 10.
        lines twelve;
        lines first_ten;
        for (int i = 1; i <= 12; ++i) {
            twelve << "Zeile " + QByteArray::number(i);
            if (i <= 10)
                first_ten << "Zeile " + QByteArray::number(i) + " ";
        }
        QTest::newRow("twelve lines, ten count") << twelve << 0 << 0 << 0 << 10 << first_ten << first_ten;

        // The limit applies to displayed lines, not stored ones: the empty second line still uses
        // up one of the ten places. So a11 is never read, and only nine lines are stored.
        lines eleven{"a1", "", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"};
        const lines nine{"a1 ", "a3 ", "a4 ", "a5 ", "a6 ", "a7 ", "a8 ", "a9 ", "a10 "};
        QTest::newRow("eleven displayed, second empty: nine stored, eleventh ignored")
            << eleven << 0 << 0 << 0 << 9 << ten(nine) << ten(nine);

        // A line of blanks is not empty: it trims to a single blank and counts as a line, so the
        // count is 3.
        QTest::newRow("line of blanks, blanks stay")
            << lines{"Oben", "   ", "Unten"} << 0 << 0 << 0 << 3
            << ten({"Oben ", " ", "Unten "}) << ten({"Oben ", " ", "Unten "});
        // With `Leerzeichen` 1 the blank line becomes empty in `veraendert` but still holds slot
        // 2, and the trailing blank of every line goes too.
        QTest::newRow("line of blanks, blanks removed")
            << lines{"Oben", "   ", "Unten"} << 0 << 1 << 0 << 3
            << ten({"Oben ", " ", "Unten "}) << ten({"Oben", "", "Unten"});

        // Brackets, the hyphen, the comma, the period and the non-ASCII bytes go, while the digits
        // and blanks stay. "(1) " becomes "1 " and "3-mal. " becomes "3mal ".
        QTest::newRow("punctuation removed, first character too")
            << lines{"(1) \x84Halt!\x93, rief Ute 3-mal."} << 0 << 0 << 1 << 1
            << ten({"(1) \x84Halt!\x93, rief Ute 3-mal. "}) << ten({"1 Halt rief Ute 3mal "});
        // The period survives because punctuation removal is off; the trailing blank disappears
        // along with the inner ones.
        QTest::newRow("blanks removed and lower case")
            << lines{"Der Hund bellt."} << 1 << 1 << 0 << 1
            << ten({"Der Hund bellt. "}) << ten({"derhundbellt."});
        QTest::newRow("upper case keeps sharp s")
            << lines{"Stra\xDF" "e"} << 2 << 0 << 0 << 1
            << ten({"Stra\xDF" "e "}) << ten({"STRA\xDF" "E "});
        QTest::newRow("lower case of umlaut capitals")
            << lines{"\xC4RGER"} << 1 << 0 << 0 << 1
            << ten({"\xC4RGER "}) << ten({"\xE4rger "});
        // Each removed byte leaves its neighbouring blanks in place: "Caf\xE9 \x96 3 \x80 " loses
        // three bytes and becomes "Caf" + " " + " " + "3" + " " + " ", that is "Caf  3  ".
        QTest::newRow("accents, dash and euro go, blanks stay")
            << lines{"Caf\xE9 \x96 3 \x80"} << 0 << 0 << 1 << 1
            << ten({"Caf\xE9 \x96 3 \x80 "}) << ten({"Caf  3  "});
        // Trimming happens before the changes, so `unveraendert` keeps the exclamation mark and
        // one trailing blank, while `veraendert` is upper case with no blanks and no punctuation.
        QTest::newRow("all three changes")
            << lines{"  Wir gehen \xFC" "ber die Stra\xDF" "e!  "} << 2 << 1 << 1 << 1
            << ten({"Wir gehen \xFC" "ber die Stra\xDF" "e! "}) << ten({"WIRGEHEN\xDC" "BERDIESTRA\xDF" "E"});
        // The tab and the control byte count as punctuation and are removed, joining "a", "b" and
        // "c".
        QTest::newRow("tab, control and other accents are punctuation")
            << lines{"a\tb\x01" "c \xE8\xE0\xE7\xF1 9"} << 0 << 0 << 1 << 1
            << ten({"a\tb\x01" "c \xE8\xE0\xE7\xF1 9 "}) << ten({"abc  9 "});
        // Trimming only strips blanks, so the tabs stay on both sides and a blank is still
        // appended after the last tab.
        QTest::newRow("tab is no blank for trimming")
            << lines{"\tEins\t"} << 0 << 0 << 0 << 1
            << ten({"\tEins\t "}) << ten({"\tEins\t "});
        // Lines that are all empty give a count of 0 and leave every slot empty, even with every
        // option switched on.
        QTest::newRow("only line breaks") << lines{"", "", ""} << 1 << 1 << 1 << 0 << ten({}) << ten({});
        QTest::newRow("empty box") << lines{} << 0 << 0 << 0 << 0 << ten({}) << ten({});
        // Values outside the tested ones (`textvar` 3, `Leerzeichen` 2, `Satzzeichen` -1) select
        // no change, so `veraendert` equals `unveraendert`.
        QTest::newRow("options out of range change nothing")
            << lines{"Ab, c"} << 3 << 2 << -1 << 1 << ten({"Ab, c "}) << ten({"Ab, c "});
    }
    // Each row starts from a fresh `shared_state`, so nothing carries over between rows.
    void preparation()
    {
        QFETCH(lines, displayed);
        QFETCH(int, textvar);
        QFETCH(int, Leerzeichen);
        QFETCH(int, Satzzeichen);
        QFETCH(int, textzeilen);
        QFETCH(lines, unveraendert);
        QFETCH(lines, veraendert);

        auto state = std::make_unique<shared_state>();
        state->textvar = textvar;
        state->Leerzeichen = Leerzeichen;
        state->Satzzeichen = Satzzeichen;
        uebungstext_vorbereiten(*state, to_vector(displayed));

        QCOMPARE(state->textzeilen, textzeilen);
        QCOMPARE(slots_of(state->unveraendert), unveraendert);
        QCOMPARE(slots_of(state->veraendert), veraendert);
        // The slot past the last exercise line must stay empty after preparing a fresh state.
        QVERIFY(state->unveraendert[11].empty());
        QVERIFY(state->veraendert[11].empty());
        QCOMPARE(state->textvar, textvar);  // the options are read, never written
    }

    // A second, shorter text must clear slots 2 to 10 that the first run filled and reset the
    // count. Switching `Leerzeichen` on between the runs shows that `veraendert` is rebuilt with
    // the new option.
    void second_exercise_leaves_nothing_behind()
    {
        auto state = std::make_unique<shared_state>();
        std::vector<std::string> many;
        for (int i = 0; i < 10; ++i)
            many.push_back("lang " + std::to_string(i));
        uebungstext_vorbereiten(*state, many);
        QCOMPARE(state->textzeilen, 10);

        state->Leerzeichen = 1;
        uebungstext_vorbereiten(*state, {"kurz"});
        QCOMPARE(state->textzeilen, 1);
        QCOMPARE(slots_of(state->unveraendert), ten({"kurz "}));
        QCOMPARE(slots_of(state->veraendert), ten({"kurz"}));
    }

    // Preparation leaves `marken` untouched, and it does not touch slot 11 of either line array
    // even when that slot already holds text.
    void marks_and_slot_eleven_untouched()
    {
        auto state = std::make_unique<shared_state>();
        state->marken[1] = "..!";
        state->marken[11] = std::string("x");  // GCC 12 misreads a one-letter literal assigned here as overlapping (-Wrestrict)
        state->veraendert[11] = "elf";
        state->unveraendert[11] = "elf";
        uebungstext_vorbereiten(*state, {"Neu"});
        QCOMPARE(state->marken[1], std::string("..!"));
        QCOMPARE(state->veraendert[11], std::string("elf"));
        QCOMPARE(state->unveraendert[11], std::string("elf"));
    }

    // `zeile_trimmen` strips blanks at both ends, keeps inner blanks and appends one blank, so an
    // empty or all-blank line becomes a single blank.
    void trimming_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("trimmed");
        QTest::newRow("plain") << QByteArray("Hut") << QByteArray("Hut ");
        QTest::newRow("blanks both sides") << QByteArray("   Hut  ") << QByteArray("Hut ");
        QTest::newRow("inner blanks stay") << QByteArray(" Ein  Hut ") << QByteArray("Ein  Hut ");
        QTest::newRow("one blank") << QByteArray(" ") << QByteArray(" ");
        QTest::newRow("many blanks") << QByteArray("      ") << QByteArray(" ");
        QTest::newRow("empty") << QByteArray("") << QByteArray(" ");
    }
    void trimming()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, trimmed);
        QCOMPARE(QByteArray::fromStdString(zeile_trimmen(line.toStdString())), trimmed);
    }

    // Feeding every byte from 1 to 255 in order shows exactly which bytes `satzzeichen_entfernen`
    // keeps: the blank, the digits, the ASCII letters and seven further bytes, all in byte order.
    // A lone NUL byte is removed, and `leerzeichen_entfernen` drops every blank wherever it
    // stands.
    void retained_set_is_exact()
    {
        std::string every_byte;
        for (int b = 1; b < 256; ++b)
            every_byte += static_cast<char>(b);
        const std::string expected = std::string(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
            + "\xC4\xD6\xDC\xDF\xE4\xF6\xFC";
        QCOMPARE(QByteArray::fromStdString(satzzeichen_entfernen(every_byte)), QByteArray::fromStdString(expected));
        QCOMPARE(QByteArray::fromStdString(satzzeichen_entfernen(std::string(1, '\0'))), QByteArray());
        QCOMPARE(QByteArray::fromStdString(leerzeichen_entfernen(" a b  c ")), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(tst_preparation)
#include "tst_preparation.moc"
