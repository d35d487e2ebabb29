/*
 * Turns the folders read by class_folder.h into table rows and formats their cells. zeile_von and
 * gesamtzeile derive a pupil's row and the class row from lesbare_protokolle; tabelle_von joins
 * them and then flags each pupil against the class row, so the class row must exist before the
 * flags. spalten_wert gives a cell's key for sorting and zellen_text its shown text, both mapping
 * a spalte to a slot of letztes or mittel by the enum's order. Empty figures stay std::nullopt and
 * are left out of every mean.
 */
#include "overview/class_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/cp1252.h"
#include "overview/name_order.h"

namespace {

// A running mean that skips empty values; ergebnis is empty, not zero, when nothing was added.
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

// Each of the six figures has its own count, so a protocol without a speed still counts in the
// other five means: speeds 30, empty and 40 give 35.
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
    // Counts every entry that is not a readable protocol, files with another name included,
    // matching the list built just below.
    z.nicht_lesbar = static_cast<int>(s.eintraege.size()) - z.protokolle;
    for (const auto& e : s.eintraege)
        if (!e.nummer || !e.lesung.lesbar)
            z.nicht_lesbare.push_back({e.datei, e.lesung.grund});
    // Without a readable protocol the row keeps an empty date and empty figures, which show as
    // "-".
    if (protokolle.empty())
        return z;
    std::vector<kennzahlen> alle;
    mittelwert text;
    for (const auto* w : protokolle) {
        alle.push_back(kennzahlen_von(*w));
        z.zu_kurz += w->sekunden < kuerzeste_arbeitszeit;
        z.abgebrochene += abgebrochen(*w);
        text.add(text_prozent(*w));
    }
    // The protocols are oldest first, so the back is the newest one and alle.back() holds its
    // figures.
    const protokoll_werte& letztes = *protokolle.back();
    z.letztes_text_prozent = text_prozent(letztes);
    z.mittel_text_prozent = text.ergebnis();
    z.datum = letztes.datum;
    z.datum_schluessel = letztes.datum_schluessel;
    z.letztes_richtig = letztes.richtig;
    z.letztes_soll = letztes.soll;
    z.letztes_abgebrochen = abgebrochen(letztes);
    z.letztes = alle.back();
    z.mittel = mittel_von(alle);
    return z;
}

klassen_zeile gesamtzeile(const klasse& k)
{
    klassen_zeile z;
    z.name = "Klasse";
    z.gesamt = true;
    // letzte gets each pupil's newest protocol once; alle gets every protocol, so a pupil with
    // more protocols weighs more in the mean of all.
    std::vector<kennzahlen> letzte, alle;
    mittelwert text_letzte, text_alle;
    for (const auto& s : k.schueler) {
        const auto protokolle = lesbare_protokolle(s);
        z.protokolle += static_cast<int>(protokolle.size());
        z.nicht_lesbar += static_cast<int>(s.eintraege.size() - protokolle.size());
        if (protokolle.empty())
            continue;
        for (const auto* w : protokolle) {
            alle.push_back(kennzahlen_von(*w));
            z.zu_kurz += w->sekunden < kuerzeste_arbeitszeit;
            z.abgebrochene += abgebrochen(*w);
            text_alle.add(text_prozent(*w));
        }
        // alle.back() is this pupil's newest protocol, pushed last by the loop just above.
        letzte.push_back(alle.back());
        const auto* neuestes = protokolle.back();
        text_letzte.add(text_prozent(*neuestes));
        // The first pupil with a protocol sets the date even with key 0; later pupils replace it
        // only with a greater key, so on equal keys the earlier pupil's date text stays.
        if (z.datum.empty() || neuestes->datum_schluessel > z.datum_schluessel) {
            z.datum = neuestes->datum;
            z.datum_schluessel = neuestes->datum_schluessel;
        }
    }
    z.letztes = mittel_von(letzte);
    z.mittel = mittel_von(alle);
    z.letztes_text_prozent = text_letzte.ergebnis();
    z.mittel_text_prozent = text_alle.ergebnis();
    return z;
}

std::optional<double> spalten_wert(const klassen_zeile& z, spalte s)
{
    const int i = index(s);
    if (s == spalte::protokolle)
        return z.protokolle;
    if (s == spalte::datum)
        return z.datum_schluessel ? std::optional<double>(z.datum_schluessel) : std::nullopt;
    // Relies on the six letztes and the six mittel columns being consecutive in spalte; the name
    // column falls through to an empty value.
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
    // wert[0] is first-try per cent and wert[5] right inputs per minute, both the class's mean of
    // last protocols.
    const auto& klasse_prozent = t.gesamt.letztes.wert[0];
    const auto& klasse_tempo = t.gesamt.letztes.wert[5];
    for (auto& z : t.zeilen) {
        const auto& prozent = z.letztes.wert[0];
        const auto& tempo = z.letztes.wert[5];
        // A gap in points for accuracy, a share for speed: against a class at 80 a pupil at 69.9
        // is marked and one at 70 is not; against 40 per minute anything under 30 is marked. An
        // empty value on either side marks nothing.
        z.unter_klasse_prozent = prozent && klasse_prozent && *prozent < *klasse_prozent - unter_klasse_punkte;
        z.unter_klasse_tempo = tempo && klasse_tempo && *tempo < *klasse_tempo * unter_klasse_tempo_anteil;
    }
    // Moved in only now, after the rows were built from it.
    t.gelesen = std::move(gelesen);
    return t;
}

std::string unter_klasse_regel()
{
    // With 0.75 the speed share reads 100 * 0.25, shown as "25".
    return "deutlich unter der Klasse: letztes sofort richtig mehr als " + dezimal(unter_klasse_punkte, 0)
           + " Prozentpunkte oder letzte richtige/min mehr als " + dezimal(100 * (1 - unter_klasse_tempo_anteil), 0)
           + " % unter dem Mittel der letzten Protokolle der Klasse";
}

std::string beendet_text(const klassen_zeile& z)
{
    if (z.gesamt || z.protokolle == 0)
        return {};
    return uebungsende(z.letztes_richtig, z.letztes_soll);
}

std::string nicht_lesbar_text(const klassen_zeile& z)
{
    std::string text;
    for (const auto& d : z.nicht_lesbare) {
        if (!text.empty())
            text += "; ";
        text += d.datei + ": " + d.grund;
    }
    return text;
}

std::string name_sichtbar(std::string_view name)
{
    // Each blank at either end becomes one dot and inner blanks stay: "  Mia " has anfang 2, ende
    // 5 and size 6, giving two dots, Mia, one dot. An all-blank name becomes dots only, an empty
    // name stays empty.
    const std::size_t anfang = name.find_first_not_of(' ');
    if (anfang == std::string_view::npos)
        return std::string(name.size(), '\xB7');
    const std::size_t ende = name.find_last_not_of(' ') + 1;
    return std::string(anfang, '\xB7') + std::string(name.substr(anfang, ende - anfang))
           + std::string(name.size() - ende, '\xB7');
}

void zeilen_sortieren(std::vector<klassen_zeile>& zeilen, spalte nach, bool absteigend)
{
    if (nach == spalte::name) {
        std::stable_sort(zeilen.begin(), zeilen.end(), [absteigend](const auto& a, const auto& b) {
            // Descending swaps the arguments, so equal names keep their order under stable_sort.
            return absteigend ? name_vor(b.name, a.name) : name_vor(a.name, b.name);
        });
        return;
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [nach, absteigend](const auto& a, const auto& b) {
        const auto va = spalten_wert(a, nach), vb = spalten_wert(b, nach);
        // A row with a value comes before one without in either direction; two empty cells compare
        // equal, so their order stays.
        if (!va || !vb)
            return va.has_value() && !vb.has_value();
        return absteigend ? *vb < *va : *va < *vb;
    });
}

std::string spalten_titel(spalte s)
{
    // Indexed by spalte, so the spaltenzahl entries must follow the enum's order.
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
    // snprintf rounds to the decimals, then the point becomes a comma: 10.0 with 0 decimals gives
    // "10".
    std::snprintf(text, sizeof text, "%.*f", stellen, wert);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string minuten_sekunden(double sekunden)
{
    // Rounded to whole seconds first, so 59.6 gives "1:00", not "0:60".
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
    // The class row's last group is itself a mean over pupils, so it gets decimals too.
    const bool mittel = i >= index(spalte::mittel_prozent) || z.gesamt;
    // The position within its group, 0 to 5, the same for the letztes and the mittel columns.
    const int in_gruppe = (i - index(spalte::letztes_prozent)) % kennzahlen_zahl;
    switch (in_gruppe) {
    case 0:
    case 5: return dezimal(*wert, 1);
    case 4: return minuten_sekunden(*wert);
    // Counts of wrong inputs, letter-case errors and Text zeigen presses are whole for one
    // protocol but take one decimal as a mean: "3" against "2,5".
    default: return mittel ? dezimal(*wert, 1) : dezimal(*wert, 0);
    }
}
