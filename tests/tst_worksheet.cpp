// Worksheet core: size metrics, letter shapes, word outlines and the page, drawn on the
// recording surface.

#include <QtTest>
#include <string>
#include <vector>

#include "app/shared_state.h"
#include "surface/recording_surface.h"
#include "tests/test_support.h"
#include "worksheet/letters.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

// Registering std::string as a metatype lets the data tables use std::string columns with
// addColumn and QFETCH; without it those calls do not compile.
Q_DECLARE_METATYPE(std::string)

namespace {

// Builds a heap state with script and size set, then runs masse_setzen so that widths and the
// page's line count are filled before a test reads them. Every caller here passes a size from 0 to
// 2, so the optional height it returns is discarded.
std::unique_ptr<shared_state> state_for(int script, int size)
{
    auto s = std::make_unique<shared_state>();
    s->Schrift = script;
    s->Groesse = size;
    (void)masse_setzen(*s);
    return s;
}

// Maps a shape to the name the tables use by indexing the array with the enumerator's integer
// value, so each entry must sit at the index of the kastenform it names; the array holds 14 names.
QString shape_name(kastenform f)
{
    static const char* names[] = {"mittel",       "mittelbreit", "unter",  "umlaut",    "ipunkt",
                                  "ipunktschmal", "jpunkt",      "jpunktschmal", "ober", "oberschmal",
                                  "oberunter",    "gross",       "grossbreit",   "grossunter"};
    return names[static_cast<int>(f)];
}

// The points of the current outline, "x,y" each, indices 0..count-1.
QStringList points(const shared_state& s, int count)
{
    QStringList out;
    // umrissx and umrissy are parallel arrays, so index m of each together gives one outline
    // point.
    for (int m = 0; m < count; ++m)
        out << QString("%1,%2").arg(s.umrissx[m]).arg(s.umrissy[m]);
    return out;
}

// Turns the recorded operations into a QStringList so that QCOMPARE shows the first differing
// entry when a page does not match.
QStringList ops(const recording_surface& page) { return to_list(page.operations); }

// The operations one outline draws, from its points (the closing point is the first again).
QStringList outline_ops(const QStringList& corners, int pen, int mark_pen, bool marks)
{
    // For n corners this gives one pen call, 2n edge operations, one mark pen call and, with
    // marks, 2n dot operations. For the four corners of one letter with marks, that is 1 + 8 + 1 +
    // 8 = 18 entries.
    QStringList out{QString("pen_width(%1)").arg(pen)};
    // The modulo sends the last edge back to corner 0, which closes the outline without repeating
    // the first point in the list.
    for (int m = 0; m < corners.size(); ++m)
        out << QString("MoveTo(%1)").arg(corners[m]) << QString("LineTo(%1)").arg(corners[(m + 1) % corners.size()]);
    out << QString("pen_width(%1)").arg(mark_pen);
    // The mark pen is set even when marks are off. Each mark is a zero-length line, MoveTo and
    // LineTo to the same point, which draws a dot.
    if (marks)
        for (const QString& p : corners)
            out << QString("MoveTo(%1)").arg(p) << QString("LineTo(%1)").arg(p);
    return out;
}

// The 20 points of "Hallo" at 10 mm, script 0, base line -1240, starting at x 200. The lower edge
// runs left to right in pairs, one pair per letter: H 38 wide, then a, l, l and o 30 each, ending
// at 358. The upper edge then comes back right to left: o and a at -1195 (45 up), the l's and the
// H at -1170 (70 up).
const QStringList hallo_points{"200,-1240", "238,-1240", "238,-1240", "268,-1240", "268,-1240",
                               "298,-1240", "298,-1240", "328,-1240", "328,-1240", "358,-1240",
                               "358,-1195", "328,-1195", "328,-1170", "298,-1170", "298,-1170",
                               "268,-1170", "268,-1195", "238,-1195", "238,-1170", "200,-1170"};

}  // namespace

// Data-driven Qt tests: each slot ending in _data fills a table of rows, and the slot of the same
// name without it runs once per row, reading the columns with QFETCH.
class tst_worksheet : public QObject {
    Q_OBJECT
private slots:
    void metrics_per_size_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("width");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("script_height");
        // The eight widths are compared against breite[1] to breite[8], and breite[0] is checked
        // to be 0 on its own. The third value is the page's line count and the last is the height
        // masse_setzen returns.
        QTest::newRow("10 mm") << 0 << QList<int>{20, 23, 27, 30, 33, 38, 40, 43} << 11 << 40;
        QTest::newRow("15 mm") << 1 << QList<int>{30, 35, 40, 45, 50, 55, 60, 65} << 9 << 50;
        QTest::newRow("20 mm") << 2 << QList<int>{40, 47, 53, 60, 67, 73, 80, 87} << 7 << 61;
    }
    void metrics_per_size()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, width);
        QFETCH(int, lines);
        QFETCH(int, script_height);
        // Start from another size, so nothing of it may remain.
        shared_state s;
        // (size + 1) % 3 always picks a different valid size, for example 0 when the row is 2, so
        // stale values from it would show up in the comparisons.
        s.Groesse = (size + 1) % 3;
        (void)masse_setzen(s);
        s.Groesse = size;
        const auto height = masse_setzen(s);
        QVERIFY(height.has_value());
        QCOMPARE(*height, script_height);
        // Index 0 is left out of the list here because it is checked on its own below.
        QCOMPARE(QList<int>(s.breite.begin() + 1, s.breite.end()), width);
        QCOMPARE(s.breite[0], 0);
        QCOMPARE(s.seitenzeilen, lines);
    }
    void metrics_out_of_range_change_nothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
        // The largest int, so a range check that adds to or scales the size would have to cope
        // with overflow.
        QTest::newRow("huge") << 2147483647;
    }
    void metrics_out_of_range_change_nothing()
    {
        QFETCH(int, size);
        shared_state s;
        s.Groesse = 2;
        (void)masse_setzen(s);
        s.Groesse = size;
        // A rejected size returns an empty optional and must leave the values of size 2 in place:
        // breite[1] stays 40 and the page keeps 7 lines.
        QVERIFY(!masse_setzen(s).has_value());
        QCOMPARE(s.breite[1], 40);
        QCOMPARE(s.seitenzeilen, 7);
    }

    void shape_of_every_letter_data()
    {
        QTest::addColumn<std::string>("letters");
        QTest::addColumn<QStringList>("shapes");  // scripts 0..3
        const QStringList m4{"mittel", "mittel", "mittel", "mittel"};
        QTest::newRow("a c e n o r s u v x") << std::string("acenorsuvx") << m4;
        QTest::newRow("z") << std::string("z") << QStringList{"unter", "mittel", "mittel", "mittel"};
        QTest::newRow("m w") << std::string("mw") << QStringList{"mittelbreit", "mittelbreit", "mittelbreit", "mittelbreit"};
        QTest::newRow("g p q y") << std::string("gpqy") << QStringList{"unter", "unter", "unter", "unter"};
        QTest::newRow("umlauts") << std::string("\xE4\xF6\xFC") << QStringList{"umlaut", "umlaut", "umlaut", "umlaut"};
        QTest::newRow("i") << std::string("i") << QStringList{"ipunkt", "ipunkt", "ipunkt", "ipunktschmal"};
        QTest::newRow("j") << std::string("j") << QStringList{"jpunkt", "jpunkt", "jpunkt", "jpunktschmal"};
        QTest::newRow("b d h k") << std::string("bdhk") << QStringList{"ober", "ober", "ober", "ober"};
        QTest::newRow("l t") << std::string("lt") << QStringList{"ober", "ober", "ober", "oberschmal"};
        QTest::newRow("f") << std::string("f") << QStringList{"oberunter", "oberunter", "oberunter", "oberschmal"};
        QTest::newRow("sharp s") << std::string("\xDF") << QStringList{"oberunter", "oberunter", "oberunter", "gross"};
        QTest::newRow("plain capitals") << std::string("ABCDEFLOPQRSTUVXZ\xC4\xD6\xDC")
                                        << QStringList{"gross", "gross", "gross", "gross"};
        QTest::newRow("I") << std::string("I") << QStringList{"ober", "ober", "ober", "oberschmal"};
        QTest::newRow("G J Y") << std::string("GJY") << QStringList{"grossunter", "grossunter", "grossunter", "gross"};
        // H and K become wide only in script 1, while N is wide in scripts 1 and 2, so the shape
        // depends on both the letter and the script.
        QTest::newRow("H K") << std::string("HK") << QStringList{"gross", "grossbreit", "gross", "gross"};
        QTest::newRow("N") << std::string("N") << QStringList{"gross", "grossbreit", "grossbreit", "gross"};
        QTest::newRow("M W") << std::string("MW") << QStringList{"grossbreit", "grossbreit", "grossbreit", "grossbreit"};
    }
    void shape_of_every_letter()
    {
        QFETCH(std::string, letters);
        QFETCH(QStringList, shapes);
        // Every character of a row is checked in all four scripts. QVERIFY2 puts the letter into
        // the failure message so a failing row shows which character failed.
        for (char c : letters) {
            QVERIFY(ist_buchstabe(c));
            for (int script = 0; script < 4; ++script) {
                const auto shape = form_von(c, script);
                QVERIFY2(shape.has_value(), std::string(1, c).c_str());
                QCOMPARE(shape_name(*shape), shapes[script]);
            }
        }
    }
    void exactly_59_letters()
    {
        std::string all;
        // Every byte value is tried in ascending order, so the expected string also fixes the
        // order: the 52 ASCII letters followed by 7 further bytes, 59 in all.
        for (int b = 0; b < 256; ++b)
            if (ist_buchstabe(static_cast<char>(b)))
                all += static_cast<char>(b);
        QCOMPARE(all, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC4\xD6\xDC\xDF\xE4\xF6\xFC"));
        QVERIFY(!form_von('1', 0).has_value());
        QVERIFY(!form_von('\xE9', 0).has_value());  // é is no letter of the table
    }

    // Width and the two edges of the box of a single letter, checked through buchstabenkasten.
    void box_metrics_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bottom");  // relative to the base line
        QTest::addColumn<int>("top");
        // For example, at 10 mm the x-height is 45, the ascender 70 and the descender 30. At 15 mm
        // they are 60, 105 and 45; at 20 mm the ascender is 140 and the descender 60. Widths come
        // from the size's width list.
        QTest::newRow("a mittel G0") << 'a' << 0 << 0 << 30 << 0 << 45;
        QTest::newRow("m mittelbreit G1") << 'm' << 1 << 1 << 60 << 0 << 60;
        QTest::newRow("z unter G2 script 0") << 'z' << 0 << 2 << 60 << -60 << 75;
        QTest::newRow("z mittel script 1") << 'z' << 1 << 0 << 30 << 0 << 45;
        QTest::newRow("umlaut G1") << '\xF6' << 2 << 1 << 45 << 0 << 85;
        QTest::newRow("i ipunkt G2") << 'i' << 0 << 2 << 47 << 0 << 110;
        QTest::newRow("i ipunktschmal G0") << 'i' << 3 << 0 << 20 << 0 << 60;
        QTest::newRow("j jpunkt G1") << 'j' << 1 << 1 << 40 << -45 << 85;
        QTest::newRow("j jpunktschmal G2") << 'j' << 3 << 2 << 47 << -60 << 110;
        QTest::newRow("b ober G0") << 'b' << 3 << 0 << 30 << 0 << 70;
        QTest::newRow("t oberschmal G1") << 't' << 3 << 1 << 35 << 0 << 105;
        QTest::newRow("f oberunter G2") << 'f' << 2 << 2 << 60 << -60 << 140;
        QTest::newRow("sharp s gross script 3") << '\xDF' << 3 << 0 << 38 << 0 << 70;
        QTest::newRow("A gross G1") << 'A' << 0 << 1 << 55 << 0 << 105;
        QTest::newRow("I ober script 0") << 'I' << 0 << 2 << 60 << 0 << 140;
        QTest::newRow("G grossunter G0") << 'G' << 1 << 0 << 38 << -30 << 70;
        QTest::newRow("H grossbreit script 1") << 'H' << 1 << 2 << 87 << 0 << 140;
        QTest::newRow("N gross script 0") << 'N' << 0 << 1 << 55 << 0 << 105;
        QTest::newRow("N grossbreit script 2") << 'N' << 2 << 1 << 65 << 0 << 105;
        QTest::newRow("W grossbreit G0") << 'W' << 3 << 0 << 43 << 0 << 70;
    }
    void box_metrics()
    {
        QFETCH(char, letter);
        QFETCH(int, script);
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(int, bottom);
        QFETCH(int, top);
        auto s = state_for(script, size);
        // Letter 1 of 1 is both the first and the last letter, so the outline of this box is
        // complete after this one call.
        s->grundlinie = -2000;
        s->xpos = 500;
        s->buchstabenzahl = 1;
        s->buchstabennr = 1;
        s->buchstabe = letter;
        buchstabenkasten(*s);
        // One letter: lower left, lower right, upper right, upper left.
        const QStringList expected{QString("500,%1").arg(-2000 + bottom), QString("%1,%2").arg(500 + width).arg(-2000 + bottom),
                                   QString("%1,%2").arg(500 + width).arg(-2000 + top), QString("500,%1").arg(-2000 + top)};
        QCOMPARE(points(*s, 4), expected);
        // buchstabenkasten advances xpos by the letter's width, so that successive calls place
        // boxes side by side.
        QCOMPARE(s->xpos, 500 + width);
    }

    void example_hallo()
    {
        auto s = state_for(0, 0);
        s->grundlinie = -1240;
        s->xpos = 200;
        const std::string word = "Hallo";
        s->buchstabenzahl = 5;
        // Letter numbers count from 1, and buchstabennr and buchstabe must both be set before each
        // call, because buchstabenkasten reads them from the state.
        for (int k = 1; k <= 5; ++k) {
            s->buchstabennr = k;
            s->buchstabe = word[k - 1];
            buchstabenkasten(*s);
        }
        QCOMPARE(points(*s, 20), hallo_points);
        // 200 + 38 for H + 4 × 30 = 358.
        QCOMPARE(s->xpos, 358);
    }

    void word_of_34_letters()
    {
        auto s = state_for(0, 0);
        // -7 marks every slot as untouched, so a write past the outline's end would show up at
        // index 137.
        s->umrissx.fill(-7);
        s->grundlinie = -1240;
        s->xpos = 200;
        recording_surface page;
        wort_zeichnen(*s, page, std::string(34, 'a'));
        // 34 letters give 136 points, indices 0 to 135. Index 136 then receives the closing point,
        // equal to point 0 (200,-1240), and nothing is written beyond it.
        QCOMPARE(s->umrissx[135], 200);  // upper left of the first letter
        QCOMPARE(s->umrissx[136], 200);  // the closing point
        QCOMPARE(s->umrissy[136], -1240);
        QCOMPARE(s->umrissx[137], -7);
        // One gap of 33 follows the word: 200 + 1020 + 33 = 1253.
        QCOMPARE(s->xpos, 200 + 34 * 30 + 33);
        // One pen call, 136 edges of two operations each, the mark pen, and 136 dots: 546
        // operations.
        QCOMPARE(page.operations.size(), std::size_t(1 + 2 * 136 + 1 + 2 * 136));
    }

    // Longer words than one outline holds are drawn as pieces, side by side, each letter in its box.
    void long_word_in_pieces_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("pieces");
        // Pieces hold at most 34 letters, so 35 gives 34 + 1 and 100 gives 34 + 34 + 32.
        QTest::newRow("35") << 35 << QList<int>{34, 1};
        QTest::newRow("68") << 68 << QList<int>{34, 34};
        QTest::newRow("100") << 100 << QList<int>{34, 34, 32};
    }
    void long_word_in_pieces()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, pieces);
        auto s = state_for(0, 0);
        s->grundlinie = -1240;
        s->xpos = 200;
        recording_surface page;
        wort_zeichnen(*s, page, std::string(static_cast<std::size_t>(length), 'o'));
        QStringList expected;
        int x = 200;
        // Each piece's expected outline runs left to right along the base line, then back right to
        // left along the x-height of 'o' at -1195. The next piece starts where this one ends, 30 ×
        // n further right.
        for (int n : pieces) {
            QStringList corners;
            for (int k = 0; k < n; ++k)
                corners << QString("%1,-1240").arg(x + 30 * k) << QString("%1,-1240").arg(x + 30 * (k + 1));
            for (int k = n - 1; k >= 0; --k)
                corners << QString("%1,-1195").arg(x + 30 * (k + 1)) << QString("%1,-1195").arg(x + 30 * k);
            expected << outline_ops(corners, 1, 4, true);
            x += 30 * n;
        }
        QCOMPARE(ops(page), expected);
        // Only one gap of 33 follows the whole word, not one per piece.
        QCOMPARE(s->xpos, 200 + 30 * length + 33);
    }

    void filtering_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("filtered");
        QTest::newRow("letters stay") << std::string("Hallo Welt") << std::string("Hallo Welt");
        // Each non-letter becomes one blank, so the length stays the same: "3", "." and "!" turn
        // into blanks next to the ones already there.
        QTest::newRow("digits and punctuation") << std::string("Am 3. Mai!") << std::string("Am    Mai ");
        QTest::newRow("umlauts stay") << std::string("\xC4pfel s\xFC\xDF") << std::string("\xC4pfel s\xFC\xDF");
        // The literal is split after "\xE9" and "\xA0" because a hex escape would otherwise
        // swallow the following hex digits c and d.
        QTest::newRow("tab, accent, nbsp") << std::string("a\tb\xE9" "c\xA0" "d") << std::string("a b c d");
        QTest::newRow("empty") << std::string() << std::string();
    }
    void filtering()
    {
        QFETCH(std::string, line);
        QFETCH(std::string, filtered);
        QCOMPARE(zeile_filtern(line), filtered);
    }

    void words_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("two words") << std::string("Hallo Welt") << QStringList{"Hallo", "Welt"};
        // woerter_teilen splits at every single blank, so n blanks give n + 1 words, empty ones
        // included, and an empty line gives one empty word.
        QTest::newRow("two blanks") << std::string("a  b") << QStringList{"a", "", "b"};
        QTest::newRow("leading blank") << std::string(" a") << QStringList{"", "a"};
        QTest::newRow("trailing blank") << std::string("a ") << QStringList{"a", ""};
        QTest::newRow("empty line") << std::string() << QStringList{""};
        QTest::newRow("blanks only") << std::string("   ") << QStringList{"", "", "", ""};
        QTest::newRow("no blank") << std::string("Lokomotive") << QStringList{"Lokomotive"};
    }
    void words()
    {
        QFETCH(std::string, line);
        QFETCH(QStringList, words);
        shared_state s;
        // npos means the whole line fit into one run. The words are stored from index 1 up to
        // wortzahl.
        QCOMPARE(woerter_teilen(s, line), std::string_view::npos);
        QStringList actual;
        for (int w = 1; w <= s.wortzahl; ++w)
            actual << QString::fromStdString(s.woerter[w]);
        QCOMPARE(actual, words);
    }

    // A line needs more words than the list holds: it is taken in runs of at most 80, and the
    // runs together give the words of the whole line.
    void more_than_80_words_data()
    {
        QTest::addColumn<int>("blanks");
        QTest::addColumn<QList<int>>("runs");
        // x blanks give x + 1 words: 80 fit in one run, 81 need 80 + 1, and 201 need 80 + 80 + 41.
        QTest::newRow("79 blanks") << 79 << QList<int>{80};
        QTest::newRow("80 blanks") << 80 << QList<int>{80, 1};
        QTest::newRow("200 blanks") << 200 << QList<int>{80, 80, 41};
    }
    void more_than_80_words()
    {
        QFETCH(int, blanks);
        QFETCH(QList<int>, runs);
        std::string line;
        for (int b = 0; b < blanks; ++b)
            line += "x ";
        line += "y";
        shared_state s;
        std::size_t next_start = 0;
        QList<int> actual;
        std::string rejoined;
        do {
            // Passing back the returned position resumes the split where the previous run stopped.
            // The loop ends when npos says the rest of the line fit.
            next_start = woerter_teilen(s, line, next_start);
            QVERIFY(s.wortzahl <= woerter_max);
            actual << s.wortzahl;
            for (int w = 1; w <= s.wortzahl; ++w)
                rejoined += (rejoined.empty() && actual.size() == 1 && w == 1 ? "" : " ") + s.woerter[w];
        } while (next_start != std::string_view::npos);
        QCOMPARE(actual, runs);
        QCOMPARE(rejoined, line);
    }

    void base_lines_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("last");
        // The last base line is first - (lines - 1) × spacing: -1240 - 10 × 140 = -2640 at 10 mm,
        // -1240 - 8 × 190 = -2760 at 15 mm, and -1240 - 6 × 240 = -2680 at 20 mm.
        QTest::newRow("10 mm") << 0 << -1240 << 140 << -2640;
        QTest::newRow("15 mm") << 1 << -1240 << 190 << -2760;
        QTest::newRow("20 mm") << 2 << -1240 << 240 << -2680;
    }
    void base_lines()
    {
        QFETCH(int, size);
        QFETCH(int, first);
        QFETCH(int, spacing);
        QFETCH(int, last);
        auto s = state_for(0, size);
        QCOMPARE(grundlinie_der_zeile(1, size), first);
        QCOMPARE(grundlinie_der_zeile(1, size) - grundlinie_der_zeile(2, size), spacing);
        QCOMPARE(grundlinie_der_zeile(s->seitenzeilen, size), last);
        // 40 units between one line's descender line and the next line's ascender line.
        const int descender1 = grundlinie_der_zeile(1, size) + hoehe_ueber_grundlinie(hoehe::unterlinie, size);
        const int ascender2 = grundlinie_der_zeile(2, size) + hoehe_ueber_grundlinie(hoehe::oberlinie, size);
        QCOMPARE(descender1 - ascender2, 40);
    }

    // The whole page of a short text at 10 mm, script 0, head text and marks on.
    void whole_page_hallo_welt()
    {
        auto s = state_for(0, 0);
        // obendruck 1 prints the head lines, and bpunkte 0 turns the marks on (the marks test
        // below shows nonzero turns them off).
        s->obendruck = 1;
        s->bpunkte = 0;
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, {"Hallo Welt"});

        // The setup calls come first, then the header at font height 40 (x 1200 and the script
        // name at 580,-140), then the head lines at height 60 starting at -230.
        QStringList expected{"SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)", "font_colour(0,0,0)", "font_bold(0)",
                             "pen_colour(0,0,0)",      "font_name(courier new)", "font_height(40)",
                             "TextOut(1200,-80,Name: .........................)",
                             QString::fromLatin1("TextOut(200,-140,Lokomotiven f\xFCr:)"),
                             "TextOut(580,-140,vereinfachte Ausgangsschrift)", "font_height(60)",
                             "TextOut(200,-230,Hallo Welt)"};
        // Head lines continue down to the page's 11th line in steps of 80, with empty text: -310,
        // -390 and so on to -1030.
        for (int c = 1; c < 11; ++c)
            expected << QString("TextOut(200,%1,)").arg(-230 - 80 * c);
        expected << outline_ops(hallo_points, 1, 4, true);
        // Welt after the gap of 33: W 43 wide, e 30, l and t ascenders.
        const QStringList welt_points{"391,-1240", "434,-1240", "434,-1240", "464,-1240", "464,-1240", "494,-1240",
                               "494,-1240", "524,-1240", "524,-1170", "494,-1170", "494,-1170", "464,-1170",
                               "464,-1195", "434,-1195", "434,-1170", "391,-1170"};
        expected << outline_ops(welt_points, 1, 4, true);
        for (int i = 2; i <= 11; ++i)
            expected << "pen_width(1)" << "pen_width(4)";  // one empty word per empty line
        QCOMPARE(ops(page), expected);
    }

    void head_area_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("obendruck");
        QTest::addColumn<QStringList>("head");
        const std::vector<std::string> lines{"Am 3. Mai!", "", "zwei"};
        QTest::newRow("free head") << 0 << 0 << QStringList{};
        // The head font is 60, 75 or 80 high, and the line step is 80 + 20 × size: 80, 100 or 120.
        QTest::newRow("head 10 mm") << 0 << 1
                                    << QStringList{"font_height(60)", "TextOut(200,-230,Am 3. Mai!)", "TextOut(200,-310,)",
                                                   "TextOut(200,-390,zwei)"};
        QTest::newRow("head 15 mm") << 1 << 1
                                    << QStringList{"font_height(75)", "TextOut(200,-230,Am 3. Mai!)", "TextOut(200,-330,)",
                                                   "TextOut(200,-430,zwei)"};
        QTest::newRow("head 20 mm") << 2 << 1
                                    << QStringList{"font_height(80)", "TextOut(200,-230,Am 3. Mai!)", "TextOut(200,-350,)",
                                                   "TextOut(200,-470,zwei)"};
    }
    void head_area()
    {
        QFETCH(int, size);
        QFETCH(int, obendruck);
        QFETCH(QStringList, head);
        auto s = state_for(2, size);
        s->obendruck = obendruck;
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, {"Am 3. Mai!", "", "zwei"});
        QStringList texts;
        for (const QString& op : ops(page))
            if ((op.startsWith("TextOut(200,") && !op.startsWith("TextOut(200,-140")) || (op.startsWith("font_height(") && op != "font_height(40)"))
                texts << op;
        // Every head line up to the page's line count, empty ones too.
        const int lines = s->seitenzeilen;
        if (obendruck) {
            // One font_height call plus one TextOut for each of the page's lines.
            QCOMPARE(texts.size(), 1 + lines);
            QCOMPARE(texts.mid(0, 4), head);
            // The head area ends above the ascender line of the first outline line.
            const int h = head[0].mid(12).chopped(1).toInt();
            // At 10 mm the last head line sits at -230 - 10 × 80 = -1030, and its top edge -1090
            // lies above the first ascender line at -1240 + 70 = -1170.
            const int last = -230 - (lines - 1) * (80 + 20 * size);
            QVERIFY(last - h > grundlinie_der_zeile(1, size) + hoehe_ueber_grundlinie(hoehe::oberlinie, size));
        } else {
            QCOMPARE(texts, head);
        }
    }

    // Where the boxes of one line begin, for lines with blanks, digits and punctuation.
    void line_cases_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<QList<int>>("starts");  // x of the first point of each outline
        QTest::addColumn<int>("words");          // words of the line, empty ones included
        // 'a' takes 30 and each of the two blanks one gap of 33, with an empty word between them,
        // so 'b' starts at 296.
        QTest::newRow("a, two blanks, b") << std::string("a  b") << QList<int>{200, 200 + 30 + 33 + 33} << 3;
        // The leading blank makes an empty first word and moves 'a' one gap right, to 233.
        QTest::newRow("leading blank") << std::string(" a") << QList<int>{233} << 2;
        // Filtering turns all six characters into blanks, giving seven empty words and no outline.
        QTest::newRow("digits and punctuation only") << std::string("12, 3!") << QList<int>{} << 7;
        QTest::newRow("empty") << std::string() << QList<int>{} << 1;
        // The digit becomes a blank, so "a b" puts 'b' at 200 + 30 + 33 = 263.
        QTest::newRow("digit between letters") << std::string("a1b") << QList<int>{200, 200 + 30 + 33} << 2;
        QTest::newRow("one letter") << std::string("x") << QList<int>{200} << 1;
        // More than the 80 words the list holds: every blank still advances by one gap.
        QTest::newRow("100 blanks before a word") << std::string(100, ' ') + "a" << QList<int>{200 + 100 * 33} << 101;
        // Each "o " advances by 30 + 33 = 63, and the trailing blank adds an empty 86th word.
        QTest::newRow("85 short words") << [] { std::string z; for (int i = 0; i < 85; ++i) z += "o "; return z; }()
                                        << [] { QList<int> x; for (int i = 0; i < 85; ++i) x << 200 + i * 63; return x; }() << 86;
        // A word longer than one outline holds: pieces side by side, every letter in its box.
        QTest::newRow("40 letters") << std::string(40, 'n') << QList<int>{200, 200 + 34 * 30} << 2;
    }
    void line_cases()
    {
        QFETCH(std::string, line);
        QFETCH(QList<int>, starts);
        QFETCH(int, words);
        auto s = state_for(0, 0);
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, {line});
        // The first MoveTo after each outline pen is the outline's point 0.
        QList<int> actual;
        const QStringList all = ops(page);
        // mid(7) drops "MoveTo(", and section takes the x value before the comma.
        for (int i = 0; i + 1 < all.size(); ++i)
            if (all[i] == "pen_width(1)" && all[i + 1].startsWith("MoveTo("))
                actual << all[i + 1].mid(7).section(',', 0, 0).toInt();
        QCOMPARE(actual, starts);
        // Every word and every further piece of a long word sets the outline pen once; the
        // ten empty lines below one word each.
        QCOMPARE(all.count("pen_width(1)"), 10 + words);
    }

    void one_letter_four_sides()
    {
        auto s = state_for(0, 0);
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, {"x"});
        const QStringList all = ops(page);
        const int start = all.indexOf("pen_width(1)");
        // 'x' at 10 mm is 30 wide and 45 high: four edges, then the mark pen.
        QCOMPARE(all.mid(start, 10),
                 (QStringList{"pen_width(1)", "MoveTo(200,-1240)", "LineTo(230,-1240)", "MoveTo(230,-1240)", "LineTo(230,-1195)",
                              "MoveTo(230,-1195)", "LineTo(200,-1195)", "MoveTo(200,-1195)", "LineTo(200,-1240)", "pen_width(4)"}));
    }

    void marks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bpunkte");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("mark_pen");
        // The outline pen is 1, 2 or 3 and the mark pen 4, 5 or 7 for 10, 15 and 20 mm. A nonzero
        // bpunkte drops the dots but still sets the mark pen.
        QTest::newRow("marks 10 mm") << 0 << 0 << 1 << 4;
        QTest::newRow("marks 15 mm") << 1 << 0 << 2 << 5;
        QTest::newRow("marks 20 mm") << 2 << 0 << 3 << 7;
        QTest::newRow("no marks 10 mm") << 0 << 1 << 1 << 4;
        QTest::newRow("no marks 20 mm") << 2 << 1 << 3 << 7;
    }
    void marks()
    {
        QFETCH(int, size);
        QFETCH(int, bpunkte);
        QFETCH(int, pen);
        QFETCH(int, mark_pen);
        auto s = state_for(1, size);
        s->bpunkte = bpunkte;
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, {"Tag Nacht"});
        const QStringList all = ops(page);
        int points = 0, strokes = 0;
        for (int i = 0; i + 1 < all.size(); ++i) {
            if (!all[i].startsWith("MoveTo("))
                continue;
            // "MoveTo" and "LineTo" are both 6 characters long, so mid(6) leaves "(x,y)", and
            // equal coordinates mean a zero-length dot.
            const bool is_dot = all[i].mid(6) == all[i + 1].mid(6);
            (is_dot ? points : strokes)++;
        }
        // Tag and Nacht: 3 + 5 letters, 4 sides per letter; with marks a dot at every vertex.
        QCOMPARE(strokes + points, 32 + (bpunkte == 0 ? 32 : 0));
        QVERIFY(all.contains(QString("pen_width(%1)").arg(pen)));
        QCOMPARE(all.count(QString("pen_width(%1)").arg(mark_pen)), s->seitenzeilen + 1);
    }

    void more_display_lines_than_room()
    {
        // Twelve display lines meet a 20 mm page of 7 lines, so only the first seven can appear.
        auto s = state_for(0, 2);  // 7 lines
        s->obendruck = 1;
        std::vector<std::string> lines;
        for (int i = 0; i < 12; ++i)
            lines.push_back(std::string("z").append(std::to_string(i)));
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, lines);
        const QStringList all = ops(page);
        // z6 is the seventh head line: -230 - 6 × 120 = -950.
        QVERIFY(all.contains("TextOut(200,-950,z6)"));
        QVERIFY(!all.filter("TextOut(200,").filter(",z7)").size());
        // One z per line 1..7, each starting at x 200 on its own base line.
        for (int i = 1; i <= 7; ++i)
            QVERIFY2(all.contains(QString("MoveTo(200,%1)").arg(grundlinie_der_zeile(i, 2) - 60)), qPrintable(QString::number(i)));
        QVERIFY(!all.contains(QString("MoveTo(200,%1)").arg(grundlinie_der_zeile(8, 2) - 60)));
    }

    void script_names_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "vereinfachte Ausgangsschrift";
        QTest::newRow("1") << 1 << "lateinische Ausgangsschrift";
        QTest::newRow("2") << 2 << "Schulausgangsschrift";
        QTest::newRow("3") << 3 << "Druckschrift";
    }
    void script_names()
    {
        QFETCH(int, script);
        QFETCH(QString, name);
        auto s = state_for(script, 0);
        recording_surface page;
        // Even with no lines the header prints the script name.
        arbeitsblatt_zeichnen(*s, page, {});
        QVERIFY(ops(page).contains("TextOut(580,-140," + name + ")"));
    }

    // Values a damaged settings file can hold never index out of range: script and size count
    // as the nearest valid one.
    void options_out_of_range_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first_point");
        // Script 9 counts as 3, where 'z' sits on the base line at -1240. Script -4 counts as 0,
        // where 'z' descends 30 to -1270. Size 5 counts as 2, where the descender is 60, giving
        // -1300.
        QTest::newRow("script 9") << 9 << 0 << "Druckschrift" << "MoveTo(200,-1240)";
        QTest::newRow("script -4") << -4 << 0 << "vereinfachte Ausgangsschrift" << "MoveTo(200,-1270)";
        QTest::newRow("size 5") << 0 << 5 << "vereinfachte Ausgangsschrift" << "MoveTo(200,-1300)";
    }
    void options_out_of_range()
    {
        QFETCH(int, script);
        QFETCH(int, size);
        QFETCH(QString, name);
        QFETCH(QString, first_point);
        // The size is clamped here only so that state_for fills widths and line count; the raw
        // values are written afterwards.
        auto s = state_for(0, std::clamp(size, 0, 2));
        s->Schrift = script;
        s->Groesse = size;
        s->bpunkte = 7;  // anything but 0: no marks
        recording_surface page;
        arbeitsblatt_zeichnen(*s, page, {"zag"});
        const QStringList all = ops(page);
        QVERIFY(all.contains("TextOut(580,-140," + name + ")"));
        // The operation right after the first pen call is the first outline's point 0.
        QCOMPARE(all[all.indexOf(all.filter("pen_width(").first()) + 1], first_point);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_worksheet)
#include "tst_worksheet.moc"
