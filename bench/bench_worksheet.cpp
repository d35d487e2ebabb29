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
#include "surface/surface.h"
#include "ui/display_lines.h"
#include "worksheet/letters.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

namespace {

const std::vector<std::string>& seite = igel_text;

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
    long lines = 0;
};

shared_state zustand()
{
    shared_state s;
    s.Schrift = 0;
    s.Groesse = 0;
    s.obendruck = 1;
    s.bpunkte = 0;
    (void)masse_setzen(s);
    return s;
}

// Filter, split and every letter's box, without drawing.
long nur_umrisse(shared_state& s)
{
    long punkte = 0;
    for (int i = 1; i <= s.seitenzeilen; ++i) {
        const std::string zeile = zeile_filtern(display_line(seite, static_cast<std::size_t>(i - 1)));
        s.xpos = 200;
        s.grundlinie = grundlinie_der_zeile(i, s.Groesse);
        std::size_t weiter = 0;
        do {
            weiter = woerter_teilen(s, zeile, weiter);
            for (std::int32_t w = 1; w <= s.wortzahl; ++w) {
                const std::string& wort = s.woerter[static_cast<std::size_t>(w)];
                for (std::size_t anfang = 0; anfang < wort.size(); anfang += max_buchstaben) {
                    const std::size_t n = std::min<std::size_t>(max_buchstaben, wort.size() - anfang);
                    s.buchstabenzahl = static_cast<std::int32_t>(n);
                    for (std::size_t k = 1; k <= n; ++k) {
                        s.buchstabennr = static_cast<std::int32_t>(k);
                        s.buchstabe = wort[anfang + k - 1];
                        buchstabenkasten(s);
                    }
                    punkte += 4 * static_cast<long>(n);
                }
                s.xpos += s.breite[5];
            }
        } while (weiter != std::string::npos);
    }
    return punkte;
}

template <class F>
double mikrosekunden_pro_lauf(F&& f, int wiederholungen)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < wiederholungen; ++i)
        f();
    const std::chrono::duration<double, std::micro> dauer = std::chrono::steady_clock::now() - start;
    return dauer.count() / wiederholungen;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    shared_state s = zustand();
    long punkte = nur_umrisse(s);
    null_surface leer;
    arbeitsblatt_zeichnen(s, leer, seite);
    const long linien = leer.lines;
    std::vector<double> umrisse_us, seite_us;
    for (int i = 0; i < runs; ++i) {
        umrisse_us.push_back(mikrosekunden_pro_lauf([&s, &punkte] { punkte = nur_umrisse(s); }, 2000));
        seite_us.push_back(mikrosekunden_pro_lauf([&s, &leer] { arbeitsblatt_zeichnen(s, leer, seite); }, 2000));
    }
    std::printf("outlines of a full page (11 lines, %ld outline points), median of %d runs\n", punkte, runs);
    std::printf("  building the outlines:          %8.2f us (goal <= 50)\n", median(umrisse_us));
    std::printf("  whole page on a null surface:   %8.2f us (%ld lines)\n", median(seite_us), linien);

    return 0;
}
