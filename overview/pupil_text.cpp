#include "overview/pupil_text.h"

#include <algorithm>

#include "overview/class_table.h"
#include "typing/protocol.h"

std::string vorlage_text(const protokoll_werte& w)
{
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
    for (const auto& e : s.eintraege) {
        std::string datei = e.datei;
        if (datei.size() < 8)
            datei.resize(8, ' ');
        if (!e.nummer || !e.lesung.lesbar) {
            zeilen.push_back({art::nicht_lesbar, datei + " nicht lesbar: " + e.lesung.grund});
            zeilen.push_back({art::leer, {}});
            continue;
        }
        const protokoll_werte& w = e.lesung.werte;
        zeilen.push_back({art::kopf, datei + " " + (w.datum.empty() ? std::string("(ohne Datum)") : w.datum) + "   "
                                         + vorlage_text(w)});
        const kennzahlen k = kennzahlen_von(w);
        std::string zahlen = "         sofort richtig ";
        zahlen += k.wert[0] ? dezimal(*k.wert[0], 1) + " %" : std::string("-");
        zahlen += "   falsch " + std::to_string(w.falsch) + "   gro\xDF/klein " + std::to_string(w.grossklein)
                  + "   Text zeigen " + std::to_string(w.zeigen) + "   Arbeitszeit "
                  + minuten_sekunden(double(w.sekunden)) + "   richtige/min "
                  + (k.wert[5] ? dezimal(*k.wert[5], 1) : std::string("-"));
        zeilen.push_back({art::zahlen, zahlen});
        for (std::size_t i = 0; i < std::min(w.zeilen.size(), w.marken.size()); ++i) {
            if (w.zeilen[i].empty() && w.marken[i].empty())
                continue;
            zeilen.push_back({art::text, "         " + w.zeilen[i]});
            zeilen.push_back({art::marken, "         " + w.marken[i]});
        }
        zeilen.push_back({art::leer, {}});
    }
    return zeilen;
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
