/*
 * Turns a pupil's folder into text. It builds the page's typed lines for printing, the points for
 * the progress chart, the page title and the option text of a protocol. schuelerseite ends every
 * entry with an empty line; the printer relies on this to split the page into blocks. All text is
 * built in Windows-1252 and left unconverted. marken_farbe supplies the colour in which each mark
 * character is printed.
 */
#include "overview/pupil_text.h"

#include <algorithm>

#include "overview/class_table.h"
#include "typing/protocol.h"

namespace {

// The indent is used for figure, exercise and mark lines alike, so a mark keeps the column of its
// character.
constexpr const char* einzug = "         ";

// One decimal and " %", or "-" when there is no value.
std::string prozent_text(std::optional<double> p) { return p ? dezimal(*p, 1) + " %" : std::string("-"); }

// Two lines, so that the figures fit a window of 1000 pixels: the share at the first try and
// how the exercise ended, then the counts, the time and the speed.
void zahlen_zeilen(std::vector<seiten_zeile>& zeilen, const protokoll_werte& w)
{
    // For a stopped exercise, the share of the whole text is added after the share of what was
    // typed.
    std::string erste = std::string(einzug) + "sofort richtig " + prozent_text(sofort_prozent(w));
    if (abgebrochen(w))
        erste += " der getippten (" + prozent_text(text_prozent(w)) + " des Textes)";
    erste += "   " + uebungsende(w.richtig, w.soll);
    const auto tempo = richtige_pro_minute(w);
    std::string zweite = std::string(einzug)
                         + "zun\xE4"
                           "chst falsch "
                         + std::to_string(w.falsch) + "  gro\xDF/klein " + std::to_string(w.grossklein)
                         + "  Text zeigen " + std::to_string(w.zeigen) + "  Arbeitszeit "
                         + minuten_sekunden(double(w.sekunden)) + "  richtige/min "
                         + (tempo ? dezimal(*tempo, 1) : std::string("-"));
    zeilen.push_back({seiten_zeile::art::zahlen, erste});
    zeilen.push_back({seiten_zeile::art::zahlen, zweite});
}

// The name is padded to at least 8 characters, so the dates after names of up to 8 characters line
// up. A longer name is kept whole.
std::string dateiname(const protokoll_eintrag& e)
{
    std::string datei = e.datei;
    if (datei.size() < 8)
        datei.resize(8, ' ');
    return datei;
}

}  // namespace

std::string vorlage_text(const protokoll_werte& w)
{
    // Each set flag appends its piece in a fixed order, and several may follow one another. With
    // no flag set, only the start remains.
    std::string t(vorlage_anfang);
    if (w.unveraendert)
        t += vorlage_unveraendert;
    if (w.kleinbuchstaben)
        t += vorlage_klein;
    if (w.grossbuchstaben)
        t += vorlage_gross;
    if (w.ohne_leerzeichen)
        t += vorlage_ohne_leerzeichen;
    if (w.ohne_satzzeichen)
        t += vorlage_ohne_satzzeichen;
    return t;
}

std::vector<seiten_zeile> schuelerseite(const schueler_ordner& s)
{
    using art = seiten_zeile::art;
    std::vector<seiten_zeile> zeilen;
    auto protokolle = lesbare_eintraege(s);
    // Reversed against the order lesbare_eintraege gives, which verlauf_von uses as it stands for
    // the chart.
    std::reverse(protokolle.begin(), protokolle.end());
    if (protokolle.empty()) {
        zeilen.push_back({art::kopf, keine_protokolle});
        zeilen.push_back({art::leer, {}});
    }
    for (const protokoll_eintrag* e : protokolle) {
        const protokoll_werte& w = e->lesung.werte;
        zeilen.push_back({art::kopf, dateiname(*e) + " " + (w.datum.empty() ? std::string("(ohne Datum)") : w.datum)
                                         + "   " + vorlage_text(w)});
        zahlen_zeilen(zeilen, w);
        // Only pairs present in both lists are printed. A pair with an empty text line and an
        // empty mark line is skipped.
        for (std::size_t i = 0; i < std::min(w.zeilen.size(), w.marken.size()); ++i) {
            if (w.zeilen[i].empty() && w.marken[i].empty())
                continue;
            zeilen.push_back({art::text, einzug + w.zeilen[i]});
            zeilen.push_back({art::marken, einzug + w.marken[i]});
        }
        zeilen.push_back({art::leer, {}});
    }
    // Goes through every entry, not only readable ones. An entry without a number or with a failed
    // reading gets one line with its reason.
    for (const auto& e : s.eintraege)
        if (!e.nummer || !e.lesung.lesbar) {
            zeilen.push_back({art::nicht_lesbar, dateiname(e) + " nicht lesbar: " + e.lesung.grund});
            zeilen.push_back({art::leer, {}});
        }
    return zeilen;
}

std::vector<verlauf_punkt> verlauf_von(const schueler_ordner& s)
{
    std::vector<verlauf_punkt> punkte;
    for (const protokoll_eintrag* e : lesbare_eintraege(s))
        punkte.push_back(
            {e->lesung.werte.datum, e->nummer, sofort_prozent(e->lesung.werte), richtige_pro_minute(e->lesung.werte)});
    return punkte;
}

std::string protokolle_text(std::size_t anzahl)
{
    // Only exactly 1 takes the singular, so 0 reads "0 Protokolle".
    return std::to_string(anzahl) + (anzahl == 1 ? " Protokoll" : " Protokolle");
}

std::string seiten_titel(const schueler_ordner& s)
{
    const std::size_t protokolle = lesbare_eintraege(s).size();
    // Counts the entries that are not among the readable ones.
    const std::size_t unlesbar = s.eintraege.size() - protokolle;
    return name_sichtbar(s.name) + ": " + protokolle_text(protokolle)
           + (unlesbar ? ", " + std::to_string(unlesbar) + " nicht lesbar" : std::string());
}

rgb marken_farbe(char marke)
{
    switch (marke) {
    case '.': return colour::green;
    case '>':
    case '<':
    case '!':
    case 'z': return colour::red;
    case '#': return colour::blue;
    default: return colour::black;
    }
}
