#include "overview/class_export.h"

#include <map>

namespace {

struct mittelwert {
    double summe = 0;
    int anzahl = 0;
    void add(std::optional<double> v)
    {
        if (v) {
            summe += *v;
            ++anzahl;
        }
    }
    std::optional<double> ergebnis() const { return anzahl ? std::optional<double>(summe / anzahl) : std::nullopt; }
};

export_zelle text(std::string t)
{
    export_zelle z;
    z.was = export_zelle::art::text;
    z.text = std::move(t);
    return z;
}

export_zelle zahl(std::optional<double> v, int stellen)
{
    export_zelle z;
    if (!v)
        return z;
    z.was = export_zelle::art::zahl;
    z.zahl = *v;
    z.stellen = stellen;
    return z;
}

export_zelle dauer(std::optional<double> sekunden)
{
    export_zelle z = zahl(sekunden, 0);
    if (sekunden)
        z.was = export_zelle::art::dauer;
    return z;
}

export_zelle datum(const klassen_zeile& z)
{
    if (z.datum_schluessel) {
        export_zelle d;
        d.was = export_zelle::art::datum;
        d.datum = z.datum_schluessel;
        return d;
    }
    // A date in another form than dd.mm.yyyy is passed on as it was stored.
    return z.datum.empty() ? export_zelle{} : text(z.datum);
}

// The figures of the single protocols that the table's rows do not hold.
struct eigene_werte {
    std::optional<double> getippt_letztes, text_letztes, getippt_mittel, text_mittel;
    std::string ende;  // of the last protocol
    int abgebrochene = 0;
    std::string unlesbar;  // the damaged entries with their reasons
    int unlesbar_zahl = 0;
};

eigene_werte werte_von(const schueler_ordner& s)
{
    eigene_werte e;
    mittelwert getippt, ganz;
    for (const protokoll_werte* w : lesbare_protokolle(s)) {
        getippt.add(getippt_prozent(*w));
        ganz.add(sofort_prozent(*w));
        e.abgebrochene += abgebrochen(*w);
    }
    e.getippt_mittel = getippt.ergebnis();
    e.text_mittel = ganz.ergebnis();
    if (const auto alle = lesbare_protokolle(s); !alle.empty()) {
        e.getippt_letztes = getippt_prozent(*alle.back());
        e.text_letztes = sofort_prozent(*alle.back());
        e.ende = uebungsende(*alle.back());
    }
    for (const auto& eintrag : s.eintraege)
        if (!eintrag.nummer || !eintrag.lesung.lesbar) {
            if (!e.unlesbar.empty())
                e.unlesbar += "; ";
            e.unlesbar += eintrag.datei + ": " + eintrag.lesung.grund;
            ++e.unlesbar_zahl;
        }
    return e;
}

// The class: the mean of every pupil's last protocol and the mean of every protocol.
eigene_werte klassenwerte(const klasse& k)
{
    eigene_werte e;
    mittelwert getippt_letzte, ganz_letzte, getippt_alle, ganz_alle;
    for (const auto& s : k.schueler) {
        const auto alle = lesbare_protokolle(s);
        for (const protokoll_werte* w : alle) {
            getippt_alle.add(getippt_prozent(*w));
            ganz_alle.add(sofort_prozent(*w));
            e.abgebrochene += abgebrochen(*w);
        }
        if (!alle.empty()) {
            getippt_letzte.add(getippt_prozent(*alle.back()));
            ganz_letzte.add(sofort_prozent(*alle.back()));
        }
        for (const auto& eintrag : s.eintraege)
            e.unlesbar_zahl += !eintrag.nummer || !eintrag.lesung.lesbar;
    }
    e.getippt_letztes = getippt_letzte.ergebnis();
    e.text_letztes = ganz_letzte.ergebnis();
    e.getippt_mittel = getippt_alle.ergebnis();
    e.text_mittel = ganz_alle.ergebnis();
    return e;
}

constexpr int kennzahl_falsch = 1, kennzahl_grossklein = 2, kennzahl_zeigen = 3, kennzahl_zeit = 4, kennzahl_tempo = 5;

std::vector<export_zelle> zellen(const klassen_zeile& z, const eigene_werte& e)
{
    // Counts of one protocol are whole numbers; means and the class's "last" figures are not.
    const int zaehl_stellen = z.gesamt ? 1 : 0;
    std::vector<export_zelle> r;
    r.push_back(text(z.name));
    r.push_back(zahl(z.protokolle, 0));
    r.push_back(datum(z));

    r.push_back(zahl(e.getippt_letztes, 1));
    r.push_back(zahl(e.text_letztes, 1));
    r.push_back(e.ende.empty() ? export_zelle{} : text(e.ende));
    r.push_back(zahl(z.letztes.wert[kennzahl_falsch], zaehl_stellen));
    r.push_back(zahl(z.letztes.wert[kennzahl_grossklein], zaehl_stellen));
    r.push_back(zahl(z.letztes.wert[kennzahl_zeigen], zaehl_stellen));
    r.push_back(dauer(z.letztes.wert[kennzahl_zeit]));
    r.push_back(zahl(z.letztes.wert[kennzahl_tempo], 1));

    r.push_back(zahl(e.getippt_mittel, 1));
    r.push_back(zahl(e.text_mittel, 1));
    r.push_back(z.protokolle ? zahl(e.abgebrochene, 0) : export_zelle{});
    r.push_back(zahl(z.mittel.wert[kennzahl_falsch], 1));
    r.push_back(zahl(z.mittel.wert[kennzahl_grossklein], 1));
    r.push_back(zahl(z.mittel.wert[kennzahl_zeigen], 1));
    r.push_back(dauer(z.mittel.wert[kennzahl_zeit]));
    r.push_back(zahl(z.mittel.wert[kennzahl_tempo], 1));

    if (z.gesamt)
        r.push_back(e.unlesbar_zahl ? zahl(e.unlesbar_zahl, 0) : export_zelle{});
    else
        r.push_back(e.unlesbar.empty() ? export_zelle{} : text(e.unlesbar));
    return r;
}

}  // namespace

std::optional<double> getippt_prozent(const protokoll_werte& w)
{
    if (w.richtig <= 0)
        return std::nullopt;
    return 100.0 * w.sofort / w.richtig;
}

std::string uebungsende(const protokoll_werte& w)
{
    if (!abgebrochen(w))
        return "beendet";
    return "abgebrochen nach " + std::to_string(w.richtig) + " von " + std::to_string(w.soll);
}

export_tabelle export_von(const klasse& gelesen, const std::vector<klassen_zeile>& zeilen, const klassen_zeile& gesamt)
{
    export_tabelle t;
    const std::string l = gruppe_letztes, m = gruppe_mittel;
    t.spalten = {
        {"", "Name"},
        {"", "Protokolle"},
        {"", "letztes am"},
        {l, "sofort richtig % der getippten"},
        {l, "sofort richtig % des ganzen Textes"},
        {l, "\334bung"},
        {l, "zun\xE4"
            "chst falsch"},
        {l, "gro\xDF/klein"},
        {l, "Text zeigen"},
        {l, "Arbeitszeit", true},
        {l, "richtige/min"},
        {m, "\xD8 sofort richtig % der getippten"},
        {m, "\xD8 sofort richtig % des ganzen Textes"},
        {m, "abgebrochene \334bungen"},
        {m, "\xD8 zun\xE4"
            "chst falsch"},
        {m, "\xD8 gro\xDF/klein"},
        {m, "\xD8 Text zeigen"},
        {m, "\xD8 Arbeitszeit", true},
        {m, "\xD8 richtige/min"},
        {"", "nicht lesbar"},
    };
    std::map<std::string, const schueler_ordner*> nach_name;
    for (const auto& s : gelesen.schueler)
        nach_name.emplace(s.name, &s);
    for (const auto& z : zeilen) {
        const auto s = nach_name.find(z.name);
        t.zeilen.push_back(zellen(z, s == nach_name.end() ? eigene_werte{} : werte_von(*s->second)));
    }
    t.zeilen.push_back(zellen(gesamt, klassenwerte(gelesen)));
    return t;
}
