/*
 * Prints a pupil's page. The lines from schuelerseite are grouped into blocks, one per protocol or
 * unreadable entry. The blocks are laid out down each page, with y falling by zeilen_abstand per
 * row. Each page is begun with its title and closed with EndDoc, so every page is a document of
 * its own. Only the first page carries the chart. The error picture comes last.
 */
#include "overview/pupil_print.h"

#include <string>
#include <vector>

#include "overview/page_title.h"
#include "overview/progress_chart.h"
#include "overview/pupil_text.h"
#include "surface/printer_port.h"

namespace {

using namespace schuelerdruck;

// The x position is computed from the column index alone, so rounding does not add up across a
// line: column 10 lies at links + 148.
int spalte_x(std::size_t spalte) { return links + static_cast<int>(spalte * zeichen_breite_hundertstel / 100); }

void zeile_drucken(surface& s, int y, const seiten_zeile& z)
{
    using art = seiten_zeile::art;
    switch (z.was) {
    case art::leer: return;
    case art::marken: {
        // Each run of one colour at its own column, so the marks stand under their letters.
        std::size_t i = 0;
        while (i < z.text.size()) {
            const rgb farbe = marken_farbe(z.text[i]);
            std::size_t j = i + 1;
            while (j < z.text.size() && marken_farbe(z.text[j]) == farbe)
                ++j;
            // Blanks count as black, and a run of blanks only draws nothing; find_first_not_of
            // gives npos, which is past j, when the run has no other character.
            if (z.text.find_first_not_of(' ', i) < j) {
                schrift_setzen(s, zeilen_hoehe, true, farbe);
                s.TextOut(spalte_x(i), y, std::string_view(z.text).substr(i, j - i));
            }
            i = j;
        }
        return;
    }
    case art::kopf: schrift_setzen(s, zeilen_hoehe, true, colour::black); break;
    case art::nicht_lesbar: schrift_setzen(s, zeilen_hoehe, false, colour::red); break;
    // Figure lines and exercise lines are drawn in regular black.
    default: schrift_setzen(s, zeilen_hoehe, false, colour::black); break;
    }
    s.TextOut(links, y, z.text);
}

// The page's lines in blocks: a protocol, or an entry that is no protocol, each with the
// empty line after it.
std::vector<std::vector<seiten_zeile>> bloecke_von(const std::vector<seiten_zeile>& zeilen)
{
    // Starts with one open block. Each empty line closes the current block and opens the next. A
    // trailing block left empty is dropped, so an empty page gives no blocks at all.
    std::vector<std::vector<seiten_zeile>> bloecke(1);
    for (const seiten_zeile& z : zeilen) {
        bloecke.back().push_back(z);
        if (z.was == seiten_zeile::art::leer)
            bloecke.emplace_back();
    }
    if (bloecke.back().empty())
        bloecke.pop_back();
    return bloecke;
}

}  // namespace

io_result schuelerseite_drucken(printer_port& drucker, const schueler_ordner& s, const fehlerseite* fehler)
{
    const auto bloecke = bloecke_von(schuelerseite(s));
    const std::string titel = seiten_titel(s);
    std::size_t block = 0, zeile = 0;
    // Page 1 is printed even with no blocks, so it always gets its title and chart. block and
    // zeile carry over between pages, so a split block goes on where it stopped.
    for (int seite = 1; seite == 1 || block < bloecke.size(); ++seite) {
        if (io_result r =
                seite_mit_titel_beginnen(drucker, seite == 1 ? titel : titel + "   Seite " + std::to_string(seite));
            !r.ok())
            return r;
        surface& p = drucker.Canvas();
        int y = erste_zeile_weiter;
        if (seite == 1) {
            verlauf_drucken(p, verlauf_von(s), links, verlauf_oben, verlauf_breite, verlauf_hoehe, verlauf_einheit);
            y = erste_zeile;
        }
        const int erste_y = y;
        while (block < bloecke.size()) {
            const auto& b = bloecke[block];
            // A block that does not fit below goes to the next page, unless it would not fit
            // on a page of its own either.
            const int rest = static_cast<int>(b.size() - zeile);
            // Example: at y = -2500 a block of 9 lines would end at -2804, below -2780, so it
            // waits for the next page. At a page's first row the block is started anyway.
            if (zeile == 0 && y != erste_y && y - (rest - 1) * zeilen_abstand < letzte_zeile)
                break;
            // A later page holds 70 rows (-130 down to -2752); the first page holds 52 (-820 down
            // to -2758).
            while (zeile < b.size() && y >= letzte_zeile) {
                zeile_drucken(p, y, b[zeile++]);
                y -= zeilen_abstand;
            }
            if (zeile < b.size())
                break;
            ++block;
            zeile = 0;
        }
        // Returns at once on a failed step, and the pages still to come are not printed.
        if (io_result r = drucker.EndDoc(); !r.ok())
            return r;
    }
    if (fehler && !fehler->bild.leer())
        return fehlerseite_drucken(drucker, *fehler);
    return {};
}
