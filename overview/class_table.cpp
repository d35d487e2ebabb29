#include "overview/class_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/cp1252.h"
#include "overview/name_order.h"

namespace {

struct mittelwert {
    double summe = 0;
    int anzahl = 0;
    void add(const std::optional<double>& v)
    {
        if (v) {
            summe += *v;
            ++anzahl;
        }
    }
    std::optional<double> ergebnis() const { return anzahl ? std::optional<double>(summe / anzahl) : std::nullopt; }
};

kennzahlen mittel_von(const std::vector<kennzahlen>& alle)
{
    std::array<mittelwert, kennzahlen_zahl> m{};
    for (const auto& k : alle)
        for (int i = 0; i < kennzahlen_zahl; ++i)
            m[i].add(k.wert[i]);
    kennzahlen ergebnis;
    for (int i = 0; i < kennzahlen_zahl; ++i)
        ergebnis.wert[i] = m[i].ergebnis();
    return ergebnis;
}

int index(spalte s) { return static_cast<int>(s); }

}  // namespace

kennzahlen kennzahlen_von(const protokoll_werte& w)
{
    kennzahlen k;
    k.wert = {sofort_prozent(w), double(w.falsch),   double(w.grossklein),
              double(w.zeigen),  double(w.sekunden), richtige_pro_minute(w)};
    return k;
}

klassen_zeile zeile_von(const schueler_ordner& s)
{
    klassen_zeile z;
    z.name = s.name;
    const auto protokolle = lesbare_protokolle(s);
    z.protokolle = static_cast<int>(protokolle.size());
    z.nicht_lesbar = static_cast<int>(s.eintraege.size()) - z.protokolle;
    if (protokolle.empty())
        return z;
    std::vector<kennzahlen> alle;
    for (const auto* w : protokolle)
        alle.push_back(kennzahlen_von(*w));
    z.datum = protokolle.back()->datum;
    z.datum_schluessel = protokolle.back()->datum_schluessel;
    z.letztes = alle.back();
    z.mittel = mittel_von(alle);
    return z;
}

klassen_zeile gesamtzeile(const klasse& k)
{
    klassen_zeile z;
    z.name = "Klasse";
    z.gesamt = true;
    std::vector<kennzahlen> letzte, alle;
    for (const auto& s : k.schueler) {
        const auto protokolle = lesbare_protokolle(s);
        z.protokolle += static_cast<int>(protokolle.size());
        z.nicht_lesbar += static_cast<int>(s.eintraege.size() - protokolle.size());
        if (protokolle.empty())
            continue;
        for (const auto* w : protokolle)
            alle.push_back(kennzahlen_von(*w));
        letzte.push_back(alle.back());
        const auto* neuestes = protokolle.back();
        if (z.datum.empty() || neuestes->datum_schluessel > z.datum_schluessel) {
            z.datum = neuestes->datum;
            z.datum_schluessel = neuestes->datum_schluessel;
        }
    }
    z.letztes = mittel_von(letzte);
    z.mittel = mittel_von(alle);
    return z;
}

std::optional<double> spalten_wert(const klassen_zeile& z, spalte s)
{
    const int i = index(s);
    if (s == spalte::protokolle)
        return z.protokolle;
    if (s == spalte::datum)
        return z.datum_schluessel ? std::optional<double>(z.datum_schluessel) : std::nullopt;
    if (i >= index(spalte::letztes_prozent) && i <= index(spalte::letztes_tempo))
        return z.letztes.wert[i - index(spalte::letztes_prozent)];
    if (i >= index(spalte::mittel_prozent))
        return z.mittel.wert[i - index(spalte::mittel_prozent)];
    return std::nullopt;
}

klassen_tabelle tabelle_von(klasse gelesen)
{
    klassen_tabelle t;
    t.zeilen.reserve(gelesen.schueler.size());
    for (const auto& s : gelesen.schueler)
        t.zeilen.push_back(zeile_von(s));
    t.gesamt = gesamtzeile(gelesen);
    t.gelesen = std::move(gelesen);
    return t;
}

void zeilen_sortieren(std::vector<klassen_zeile>& zeilen, spalte nach, bool absteigend)
{
    if (nach == spalte::name) {
        std::stable_sort(zeilen.begin(), zeilen.end(), [absteigend](const auto& a, const auto& b) {
            return absteigend ? name_vor(b.name, a.name) : name_vor(a.name, b.name);
        });
        return;
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [nach, absteigend](const auto& a, const auto& b) {
        const auto va = spalten_wert(a, nach), vb = spalten_wert(b, nach);
        if (!va || !vb)
            return va.has_value() && !vb.has_value();
        return absteigend ? *vb < *va : *va < *vb;
    });
}

std::string spalten_titel(spalte s)
{
    static const char* const titel[spaltenzahl] = {
        "Name",          "Protokolle",         "letztes am",       "sofort richtig %", "falsch",
        "gro\xDF/klein", "Text zeigen",        "Arbeitszeit",      "richtige/min",     "\xD8 sofort richtig %",
        "\xD8 falsch",   "\xD8 gro\xDF/klein", "\xD8 Text zeigen", "\xD8 Arbeitszeit", "\xD8 richtige/min",
    };
    return titel[index(s)];
}

std::string dezimal(double wert, int stellen)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", stellen, wert);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string minuten_sekunden(double sekunden)
{
    const long long gesamt = std::llround(sekunden);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", gesamt / 60, gesamt % 60);
    return text;
}

std::string zellen_text(const klassen_zeile& z, spalte s)
{
    switch (s) {
    case spalte::name: return z.name;
    case spalte::protokolle: return std::to_string(z.protokolle);
    case spalte::datum: return z.datum.empty() ? "-" : z.datum;
    default: break;
    }
    const auto wert = spalten_wert(z, s);
    if (!wert)
        return "-";
    const int i = index(s);
    const bool mittel = i >= index(spalte::mittel_prozent) || z.gesamt;
    const int in_gruppe = (i - index(spalte::letztes_prozent)) % kennzahlen_zahl;
    switch (in_gruppe) {
    case 0:
    case 5: return dezimal(*wert, 1);
    case 4: return minuten_sekunden(*wert);
    default: return mittel ? dezimal(*wert, 1) : dezimal(*wert, 0);
    }
}
