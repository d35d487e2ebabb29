/*
 * Draws a worksheet page in 0.1 mm units: a fixed header, the typed text in the head area when
 * obendruck is 1, and then one line of word outlines per page line. Each display line is filtered
 * to letters and blanks, split into words by woerter_teilen and drawn word by word. The shared
 * state carries xpos, the base line and the word list between these steps. Each letter goes
 * through buchstabenkasten, and the points left in umrissx and umrissy are stroked as one closed
 * outline.
 */
#include "worksheet/page.h"

#include <algorithm>

#include "app/shared_state.h"
#include "base/display_line.h"
#include "surface/surface.h"
#include "worksheet/letters.h"

namespace {

// A size outside 0..2 is clamped, so the three-entry tables below are never read out of range.
int groessenstufe(std::int32_t groesse) { return std::clamp<std::int32_t>(groesse, 0, 2); }

int umrissbreite(std::int32_t groesse) { return 1 + groessenstufe(groesse); }
int markenbreite(std::int32_t groesse)
{
    static constexpr int breiten[] = {4, 5, 7};
    return breiten[groessenstufe(groesse)];
}
int kopfschrifthoehe(std::int32_t groesse)
{
    static constexpr int hoehen[] = {60, 75, 80};
    return hoehen[groessenstufe(groesse)];
}

// One outline of at most 34 letters, all of them letters of the table.
void umriss_zeichnen(shared_state& s, surface& seite, std::string_view stueck, bool luecke_danach)
{
    const auto n = static_cast<std::int32_t>(stueck.size());
    s.buchstabenzahl = n;
    for (std::int32_t k = 1; k <= n; ++k) {
        s.buchstabennr = k;
        s.buchstabe = stueck[static_cast<std::size_t>(k - 1)];
        buchstabenkasten(s);
    }
    if (luecke_danach)
        s.xpos += s.breite[5];

    // Four points per letter; copying point 0 into slot 4n makes the loop's last segment close the
    // outline at its start.
    const auto punkte = static_cast<std::size_t>(4 * n);
    seite.set_pen_width(umrissbreite(s.Groesse));
    s.umrissx[punkte] = s.umrissx[0];
    s.umrissy[punkte] = s.umrissy[0];
    for (std::size_t m = 0; m < punkte; ++m) {
        seite.MoveTo(s.umrissx[m], s.umrissy[m]);
        seite.LineTo(s.umrissx[m + 1], s.umrissy[m + 1]);
    }

    seite.set_pen_width(markenbreite(s.Groesse));
    // Draws a zero-length stroke with the wider pen at each outline point; when bpunkte is 1,
    // these points are left out.
    if (s.bpunkte == 0) {
        for (std::size_t m = 0; m < punkte; ++m) {
            seite.MoveTo(s.umrissx[m], s.umrissy[m]);
            seite.LineTo(s.umrissx[m], s.umrissy[m]);
        }
    }
}

}  // namespace

std::string zeile_filtern(std::string_view zeile)
{
    std::string gefiltert(zeile);
    for (char& c : gefiltert)
        if (c != ' ' && !ist_buchstabe(c))
            c = ' ';
    return gefiltert;
}

std::size_t woerter_teilen(shared_state& s, std::string_view zeile, std::size_t anfang)
{
    s.wortzahl = 0;
    std::size_t wortanfang = std::min(anfang, zeile.size());
    for (std::size_t i = wortanfang; i < zeile.size(); ++i) {
        if (zeile[i] != ' ')
            continue;
        // This is the 1-based position of the blank, e.g. 3 for the blank in "ab c", which yields
        // "ab" and then "c".
        s.leerstelle = static_cast<std::int32_t>(i + 1);
        s.woerter[static_cast<std::size_t>(++s.wortzahl)] = std::string(zeile.substr(wortanfang, i - wortanfang));
        wortanfang = i + 1;
        // A full list returns the start of the next word, so the next call goes on from there with
        // wortzahl reset to 0.
        if (s.wortzahl == woerter_max)
            return wortanfang;
    }
    s.woerter[static_cast<std::size_t>(++s.wortzahl)] = std::string(zeile.substr(wortanfang));
    return std::string_view::npos;
}

std::int32_t grundlinie_der_zeile(int i, std::int32_t groesse)
{
    // E.g. i = 1 at size 0 gives -1100 - 140 = -1240, and each further line lies 140 + 50·G lower.
    return (50 * groesse - 1100) - (50 * groesse + 140) * i;
}

void wort_zeichnen(shared_state& s, surface& seite, std::string_view wort)
{
    // An empty word still sets the pens and leaves its gap.
    do {
        const std::string_view stueck = wort.substr(0, max_buchstaben);
        wort.remove_prefix(stueck.size());
        // The gap follows only the last piece: a 40-letter word draws 34 and then 6 letters, with
        // the gap after the 6.
        umriss_zeichnen(s, seite, stueck, wort.empty());
    } while (!wort.empty());
}

void arbeitsblatt_zeichnen(shared_state& s, surface& seite, const std::vector<std::string>& anzeigezeilen)
{
    const int g = groessenstufe(s.Groesse);
    const int zeilenzahl = s.seitenzeilen;

    seite.SetMapMode(map_mode::MM_LOMETRIC);
    seite.SetTextAlign(TA_LEFT);
    // Font and pen persist between documents of a run; the page draws in black, regular.
    seite.set_font_colour(colour::black);
    seite.set_font_bold(false);
    seite.set_pen_colour(colour::black);

    using namespace arbeitsblatt_seite;
    seite.set_font_name(courier_new);
    seite.set_font_height(kopf_schrift);
    seite.TextOut(name_links, name_oben, "Name: .........................");
    seite.TextOut(titel_links, titel_oben, "Lokomotiven f\xFCr:");
    seite.TextOut(schriftname_links, titel_oben, schriftname(s.Schrift));

    // The head text keeps digits and punctuation: only the outlines filter them.
    if (s.obendruck == 1) {
        seite.set_font_height(kopfschrifthoehe(g));
        for (int c = 0; c < zeilenzahl; ++c)
            seite.TextOut(links, kopfzeile_oben(c, g), display_line(anzeigezeilen, static_cast<std::size_t>(c)));
    }

    for (int i = 1; i <= zeilenzahl; ++i) {
        const std::string zeile = zeile_filtern(display_line(anzeigezeilen, static_cast<std::size_t>(i - 1)));
        // xpos is reset only once per line, so words after a full list go on to the right of the
        // earlier ones.
        s.xpos = links;
        s.grundlinie = grundlinie_der_zeile(i, g);
        std::size_t weiter = 0;
        // Repeats while woerter_teilen reports that the line holds more words than one list takes.
        do {
            weiter = woerter_teilen(s, zeile, weiter);
            for (std::int32_t w = 1; w <= s.wortzahl; ++w)
                wort_zeichnen(s, seite, s.woerter[static_cast<std::size_t>(w)]);
        } while (weiter != std::string_view::npos);
    }
}
