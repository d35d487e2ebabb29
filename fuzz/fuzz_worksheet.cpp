// A worksheet page from any text a teacher may type or paste: any bytes in any display
// line, any number of lines, every script and size (also the values only a damaged
// settings file holds). The page is drawn on the recording surface and read back: every
// letter of the table gets exactly one box, each word one closed outline (split into
// pieces of at most 34 letters, which follow each other without a gap), each word and each
// blank one gap, and the outline arrays and the word list are never exceeded.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "fuzz/fuzz_support.h"
#include "surface/recording_surface.h"
#include "worksheet/letters.h"
#include "worksheet/metrics.h"
#include "worksheet/options.h"
#include "worksheet/page.h"

namespace {

// The 59 letters of the worksheet alphabet, written out here on their own.
bool is_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xDF
           || c == 0xC4 || c == 0xD6 || c == 0xDC;
}

std::vector<std::string> words_of(std::string_view line)
{
    std::string filtered(line);
    for (char& c : filtered)
        if (!is_letter(static_cast<unsigned char>(c)))
            c = ' ';
    std::vector<std::string> words(1);
    for (char c : filtered) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    return words;
}

bool options_in_range(const shared_state& s)
{
    return s.Schrift >= 0 && s.Schrift <= 3 && s.Groesse >= 0 && s.Groesse <= 2;
}

struct point {
    int x = 0, y = 0;
    friend bool operator==(point, point) = default;
};

struct op {
    enum kind { move, line, pen, other } what = other;
    point p;
    std::string text;
};

op parse(const std::string& entry)
{
    op result;
    result.text = entry;
    int a = 0, b = 0;
    if (std::sscanf(entry.c_str(), "MoveTo(%d,%d)", &a, &b) == 2)
        result = {op::move, {a, b}, entry};
    else if (std::sscanf(entry.c_str(), "LineTo(%d,%d)", &a, &b) == 2)
        result = {op::line, {a, b}, entry};
    else if (std::sscanf(entry.c_str(), "pen_width(%d)", &a) == 1)
        result = {op::pen, {a, 0}, entry};
    return result;
}

class page_reader {
public:
    explicit page_reader(const std::vector<std::string>& operations)
    {
        for (const auto& entry : operations)
            ops_.push_back(parse(entry));
        // Everything before the first pen is the header and the head area.
        while (at_ < ops_.size() && ops_[at_].what != op::pen) {
            FUZZ_REQUIRE(ops_[at_].what == op::other, "line before the first outline: " + ops_[at_].text);
            ++at_;
        }
    }

    bool done() const { return at_ == ops_.size(); }
    std::size_t position() const { return at_; }

    const op& next(op::kind expected, std::string_view what)
    {
        FUZZ_REQUIRE(at_ < ops_.size(), "page ends before " + std::string(what));
        const op& o = ops_[at_++];
        FUZZ_REQUIRE(o.what == expected, "expected " + std::string(what) + ", got " + o.text);
        return o;
    }

    // m segments: MoveTo a, LineTo b. Returns the pairs.
    std::vector<std::pair<point, point>> segments(std::size_t count, std::string_view what)
    {
        std::vector<std::pair<point, point>> result;
        for (std::size_t i = 0; i < count; ++i) {
            const point from = next(op::move, what).p;
            const point to = next(op::line, what).p;
            result.emplace_back(from, to);
        }
        return result;
    }

private:
    std::vector<op> ops_;
    std::size_t at_ = 0;
};

// Checks one outline of a piece of a word and returns where its last box ends.
int check_outline(const shared_state& s, page_reader& page, std::string_view piece, int x, int& base_line)
{
    const std::size_t n = piece.size();
    page.next(op::pen, "the outline pen");
    const auto sides = page.segments(4 * n, "an outline segment");
    page.next(op::pen, "the mark pen");
    if (n == 0)
        return x;

    // The segments join point m to point m + 1 and close at point 0.
    std::vector<point> points;
    for (std::size_t m = 0; m < sides.size(); ++m) {
        points.push_back(sides[m].first);
        const point following = m + 1 < sides.size() ? sides[m + 1].first : sides[0].first;
        FUZZ_REQUIRE(sides[m].second == following, "outline not closed or not joined at point " + std::to_string(m));
    }

    for (std::size_t k = 1; k <= n; ++k) {
        const char letter = piece[k - 1];
        const point lower_left = points[2 * k - 2];
        const point lower_right = points[2 * k - 1];
        const point upper_right = points[4 * n - 2 * k];
        const point upper_left = points[4 * n - 2 * k + 1];
        const auto form = form_von(letter, s.Schrift);
        FUZZ_REQUIRE(form.has_value(), "a box for a character outside the letter table");
        const form_masse masse = masse_der_form(*form);
        const int width = s.breite[static_cast<std::size_t>(masse.breite_slot)];
        FUZZ_REQUIRE(lower_left.x == x, "box " + std::to_string(k) + " does not start where the one before ends");
        FUZZ_REQUIRE(lower_right.x == x + width && upper_right.x == x + width && upper_left.x == x,
                     "box " + std::to_string(k) + " has the wrong width for its letter");
        FUZZ_REQUIRE(lower_left.y == lower_right.y && upper_left.y == upper_right.y, "a box edge is not level");
        const int below = hoehe_ueber_grundlinie(masse.unten, s.Groesse);
        const int above = hoehe_ueber_grundlinie(masse.oben, s.Groesse);
        FUZZ_REQUIRE(upper_left.y > lower_left.y, "a box with no height");
        if (base_line == 0)
            base_line = lower_left.y - below;
        FUZZ_REQUIRE(lower_left.y == base_line + below && upper_left.y == base_line + above,
                     "box " + std::to_string(k) + " is off its letter's levels or off the line's base line");
        // On the page: below the head area, above the bottom of an A4 sheet. The dialog
        // brings the options into range first; only then does the page owe this.
        if (options_in_range(s))
            FUZZ_REQUIRE(upper_left.y <= -1100 && lower_left.y >= -2970,
                         "a box off the page: y " + std::to_string(lower_left.y));
        x += width;
    }

    if (s.bpunkte == 0) {
        const auto dots = page.segments(4 * n, "a letter mark");
        for (std::size_t m = 0; m < dots.size(); ++m)
            FUZZ_REQUIRE(dots[m].first == points[m] && dots[m].second == points[m], "a mark not on its corner");
    }
    return x;
}

void check_page(shared_state& s, const std::vector<std::string>& lines, const std::vector<std::string>& operations)
{
    page_reader page(operations);
    const int gap = s.breite[5];
    int previous_base_line = 0;
    for (int i = 1; i <= s.seitenzeilen; ++i) {
        const std::string_view line =
            static_cast<std::size_t>(i - 1) < lines.size() ? lines[i - 1] : std::string_view();
        int x = 200;
        int base_line = 0;
        for (const std::string& word : words_of(line)) {
            std::string_view rest = word;
            do {
                const std::string_view piece = rest.substr(0, max_buchstaben);
                rest.remove_prefix(piece.size());
                x = check_outline(s, page, piece, x, base_line);
            } while (!rest.empty());
            x += gap;
        }
        if (base_line != 0) {
            FUZZ_REQUIRE(previous_base_line == 0 || base_line < previous_base_line, "lines out of order");
            previous_base_line = base_line;
        }
    }
    FUZZ_REQUIRE(page.done(), "more outlines than letters at operation " + std::to_string(page.position()));
    FUZZ_REQUIRE(s.wortzahl >= 0 && s.wortzahl <= woerter_max, "wortzahl " + std::to_string(s.wortzahl));
    FUZZ_REQUIRE(s.buchstabenzahl >= 0 && s.buchstabenzahl <= max_buchstaben,
                 "buchstabenzahl " + std::to_string(s.buchstabenzahl));
}

// The head area shows the display lines as typed, nothing else.
void check_head(const shared_state& s, const std::vector<std::string>& lines,
                const std::vector<std::string>& operations)
{
    std::vector<std::string> head;
    for (const auto& entry : operations)
        if (entry.rfind("TextOut(200,-", 0) == 0 && entry.rfind("TextOut(200,-140,", 0) != 0)
            head.push_back(entry);
    if (s.obendruck != 1) {
        FUZZ_REQUIRE(head.empty(), "head area printed although it should stay free");
        return;
    }
    FUZZ_REQUIRE(static_cast<int>(head.size()) == s.seitenzeilen, "head lines: " + std::to_string(head.size()));
    for (std::size_t c = 0; c < head.size(); ++c) {
        const std::string expected_text = c < lines.size() ? lines[c] : std::string();
        const std::string& entry = head[c];
        FUZZ_REQUIRE(entry.size() > expected_text.size() + 1
                         && entry.compare(entry.size() - expected_text.size() - 1, expected_text.size(), expected_text)
                                == 0,
                     "head line " + std::to_string(c) + ": " + printable(entry));
    }
}

// A direct call with any numbers must stay inside the outline arrays: it writes the four
// points of a letter of a word that fits, or changes nothing.
void check_single_box(FuzzedDataProvider& input)
{
    shared_state s;
    s.Groesse = input.ConsumeIntegralInRange<std::int32_t>(0, 2);
    (void)masse_setzen(s);
    s.Schrift = input.ConsumeIntegral<std::int32_t>();
    s.Groesse = input.ConsumeIntegral<std::int32_t>();
    s.buchstabenzahl = input.ConsumeIntegralInRange<std::int32_t>(-2, 40);
    s.buchstabennr = input.ConsumeIntegralInRange<std::int32_t>(-2, 42);
    s.buchstabe = input.ConsumeIntegral<char>();
    s.xpos = input.ConsumeIntegralInRange<std::int32_t>(-100000, 100000);
    s.grundlinie = input.ConsumeIntegralInRange<std::int32_t>(-100000, 100000);
    const shared_state before = s;
    buchstabenkasten(s);
    const int n = before.buchstabenzahl, k = before.buchstabennr;
    const bool fits = n >= 1 && 4 * n + 1 <= umrisspunkte_max && k >= 1 && k <= n;
    if (!fits || !is_letter(static_cast<unsigned char>(before.buchstabe))) {
        FUZZ_REQUIRE(s.umrissx == before.umrissx && s.umrissy == before.umrissy && s.xpos == before.xpos,
                     "a box written for a letter that has no place");
        return;
    }
    FUZZ_REQUIRE(s.xpos > before.xpos, "xpos did not advance");
    for (std::size_t i = 0; i < s.umrissx.size(); ++i) {
        const bool owned = i == static_cast<std::size_t>(2 * k - 2) || i == static_cast<std::size_t>(2 * k - 1)
                           || i == static_cast<std::size_t>(4 * n - 2 * k)
                           || i == static_cast<std::size_t>(4 * n - 2 * k + 1);
        if (!owned)
            FUZZ_REQUIRE(s.umrissx[i] == before.umrissx[i] && s.umrissy[i] == before.umrissy[i],
                         "point " + std::to_string(i) + " changed by another letter's box");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
        check_single_box(input);
        return 0;
    }

    shared_state s;
    // Metrics from an earlier, valid size; then the options as a settings file may hold them,
    // damaged ones included.
    s.Groesse = input.ConsumeIntegralInRange<std::int32_t>(0, 2);
    (void)masse_setzen(s);
    const auto option = [&input](int low, int high) {
        return input.ConsumeIntegralInRange<int>(0, 7) == 0 ? input.ConsumeIntegral<std::int32_t>()
                                                            : input.ConsumeIntegralInRange<std::int32_t>(low, high);
    };
    s.Groesse = option(0, 2);
    s.Schrift = option(0, 3);
    s.obendruck = option(0, 1);
    s.bpunkte = option(0, 1);
    // The dialog brings them into range before it sets the metrics; the page alone, called
    // with values out of range, must still stay inside its arrays.
    const bool through_dialog = input.ConsumeBool();
    if (through_dialog)
        optionen_begrenzen(s);
    (void)masse_setzen(s);
    if (through_dialog)
        FUZZ_REQUIRE(options_in_range(s), "the dialog left an option out of range");

    std::vector<std::string> lines;
    // Twelve lines pass the eleven a page takes; 240 bytes hold more than 80 words or a word
    // of more than 34 letters, more than the text box shows in one line.
    while (input.remaining_bytes() > 0 && lines.size() < 12)
        lines.push_back(input.ConsumeRandomLengthString(240));

    recording_surface page;
    arbeitsblatt_zeichnen(s, page, lines);
    check_head(s, lines, page.operations);
    check_page(s, lines, page.operations);
    return 0;
}
