// The worksheet page's own work: building the outlines of a full page (11 display lines of
// German text at 10 mm: filtering, word split and every letter's box), and the whole page
// drawn on a surface that draws nothing; goal at most 50 microseconds for the outlines.
// Printing that page against bare QPainter is measured by bench_pages. Prints medians.
//
// Usage: bench_worksheet [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shared_state.h"
#include "bench/igel_text.h"
#include "bench/statistics.h"
#include "surface/surface.h"
#include "ui/display_lines.h"
#include "worksheet/letters.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

namespace {

// The eleven display lines that `outlines_only` and `arbeitsblatt_zeichnen` both walk.
const std::vector<std::string>& page_text = igel_text;

// Draws nothing: what remains is the page's own work.
class null_surface final : public surface {
public:
    void SetMapMode(map_mode) override {}
    void SetTextAlign(int) override {}
    void set_font_name(std::string_view) override {}
    void set_font_height(int) override {}
    void set_font_colour(rgb) override {}
    void set_font_bold(bool) override {}
    void set_pen_width(int) override {}
    void set_pen_colour(rgb) override {}
    void set_brush_colour(rgb) override {}
    void TextOut(int, int, std::string_view) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++lines; }
    void Rectangle(int, int, int, int) override {}
    void CreateCaret(int, int) override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void Beep() override {}
    // Counts `LineTo` calls since construction and is never reset. It keeps growing through the
    // timed loop, so `main` copies it after the single untimed page.
    long lines = 0;
};

shared_state worksheet_state()
{
    // `masse_setzen` runs only after the four fields are set, so what it derives depends on them;
    // its result is ignored.
    shared_state s;
    s.Schrift = 0;
    s.Groesse = 0;
    s.obendruck = 1;
    s.bpunkte = 0;
    (void)masse_setzen(s);
    return s;
}

// Filter, split and every letter's box, without drawing.
long outlines_only(shared_state& s)
{
    long points = 0;
    // Page lines are numbered from 1 while `display_line` indexes from 0, hence `i - 1`.
    for (int i = 1; i <= s.seitenzeilen; ++i) {
        const std::string line = zeile_filtern(display_line(page_text, static_cast<std::size_t>(i - 1)));
        // Each line starts again at x 200; every word then advances `xpos` by `breite[5]`.
        s.xpos = 200;
        s.grundlinie = grundlinie_der_zeile(i, s.Groesse);
        std::size_t next_word = 0;
        // `woerter_teilen` fills `woerter[1..wortzahl]` and returns where to resume. The loop
        // repeats until it returns npos, so a long line is handled in several batches.
        do {
            next_word = woerter_teilen(s, line, next_word);
            for (std::int32_t w = 1; w <= s.wortzahl; ++w) {
                const std::string& word = s.woerter[static_cast<std::size_t>(w)];
                // A word longer than `max_buchstaben` is boxed in chunks. A word of twice that
                // length plus one gives three chunks, the last holding one letter.
                for (std::size_t from = 0; from < word.size(); from += max_buchstaben) {
                    const std::size_t n = std::min<std::size_t>(max_buchstaben, word.size() - from);
                    s.buchstabenzahl = static_cast<std::int32_t>(n);
                    for (std::size_t k = 1; k <= n; ++k) {
                        s.buchstabennr = static_cast<std::int32_t>(k);
                        s.buchstabe = word[from + k - 1];
                        buchstabenkasten(s);
                    }
                    // Four outline points are counted for each boxed letter.
                    points += 4 * static_cast<long>(n);
                }
                s.xpos += s.breite[5];
            }
        } while (next_word != std::string::npos);
    }
    return points;
}

template <class F>
double microseconds_per_run(F&& f, int repetitions)
{
    // One clock reading around the whole loop spreads the clock's own cost over all repetitions;
    // the result is the mean per call.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i)
        f();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / repetitions;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    shared_state s = worksheet_state();
    // The untimed first pass warms caches and yields the point and line counts that are printed.
    long points = outlines_only(s);
    null_surface null_page;
    arbeitsblatt_zeichnen(s, null_page, page_text);
    const long lines_drawn = null_page.lines;
    std::vector<double> outline_us, page_us;
    for (int i = 0; i < runs; ++i) {
        // The same state `s` is reused by every run; `xpos` and `grundlinie` are set afresh for
        // each line.
        outline_us.push_back(microseconds_per_run([&s, &points] { points = outlines_only(s); }, 2000));
        page_us.push_back(
            microseconds_per_run([&s, &null_page] { arbeitsblatt_zeichnen(s, null_page, page_text); }, 2000));
    }
    std::printf("outlines of a full page (11 lines, %ld outline points), median of %d runs\n", points, runs);
    std::printf("  building the outlines:          %8.2f us (goal <= 50)\n", median(outline_us));
    std::printf("  whole page on a null surface:   %8.2f us (%ld lines)\n", median(page_us), lines_drawn);

    return 0;
}
