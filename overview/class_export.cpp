/*
 * Builds the export's table and its per-character sheet. export_von fixes twenty columns and turns
 * each klassen_zeile into twenty typed cells through zellen, with the class row appended last. The
 * helpers text, zahl, dauer and datum make the cells, and an absent optional value becomes an
 * empty cell. zeichen_export sums every pupil's fehlerbild into one class picture. It then lists
 * per-character rows through zeichen_zeilen, the class first and each pupil after it.
 */
#include "overview/class_export.h"

namespace {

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
    // A missing value leaves the cell as art::leer, so the files show an empty cell rather than
    // zero.
    if (!v)
        return z;
    z.was = export_zelle::art::zahl;
    z.zahl = *v;
    z.stellen = stellen;
    return z;
}

export_zelle dauer(std::optional<double> sekunden)
{
    // dauer reuses zahl for the empty case and only retags a present value; its stellen of 0 is
    // not used, since the CSV writes durations with two decimals.
    export_zelle z = zahl(sekunden, 0);
    if (sekunden)
        z.was = export_zelle::art::dauer;
    return z;
}

export_zelle datum(const klassen_zeile& z)
{
    // A nonzero datum_schluessel is the yyyymmdd key written as a date; zero falls back to the
    // stored text, or to an empty cell if there is none.
    if (z.datum_schluessel) {
        export_zelle d;
        d.was = export_zelle::art::datum;
        d.datum = z.datum_schluessel;
        return d;
    }
    // A date in another form than dd.mm.yyyy is passed on as it was stored.
    return z.datum.empty() ? export_zelle{} : text(z.datum);
}

// Positions in the wert arrays of letztes and mittel, shared by both column groups.
constexpr int kennzahl_prozent = 0, kennzahl_falsch = 1, kennzahl_grossklein = 2, kennzahl_zeigen = 3,
              kennzahl_zeit = 4, kennzahl_tempo = 5;

std::vector<export_zelle> zellen(const klassen_zeile& z)
{
    // Counts of one protocol are whole numbers; means and the class's "last" figures are not.
    const int zaehl_stellen = z.gesamt ? 1 : 0;
    // Every branch pushes exactly twenty cells in the column order of export_von, so the cells
    // line up with the heads.
    std::vector<export_zelle> r;
    r.push_back(text(z.name));
    r.push_back(zahl(z.protokolle, 0));
    r.push_back(datum(z));

    r.push_back(zahl(z.letztes.wert[kennzahl_prozent], 1));
    r.push_back(zahl(z.letztes_text_prozent, 1));
    const std::string ende = beendet_text(z);
    r.push_back(ende.empty() ? export_zelle{} : text(ende));
    r.push_back(zahl(z.letztes.wert[kennzahl_falsch], zaehl_stellen));
    r.push_back(zahl(z.letztes.wert[kennzahl_grossklein], zaehl_stellen));
    r.push_back(zahl(z.letztes.wert[kennzahl_zeigen], zaehl_stellen));
    r.push_back(dauer(z.letztes.wert[kennzahl_zeit]));
    r.push_back(zahl(z.letztes.wert[kennzahl_tempo], 1));

    r.push_back(zahl(z.mittel.wert[kennzahl_prozent], 1));
    r.push_back(zahl(z.mittel_text_prozent, 1));
    // A pupil without protocols gets an empty cell here, not a count of 0.
    r.push_back(z.protokolle ? zahl(z.abgebrochene, 0) : export_zelle{});
    r.push_back(zahl(z.mittel.wert[kennzahl_falsch], 1));
    r.push_back(zahl(z.mittel.wert[kennzahl_grossklein], 1));
    r.push_back(zahl(z.mittel.wert[kennzahl_zeigen], 1));
    r.push_back(dauer(z.mittel.wert[kennzahl_zeit]));
    r.push_back(zahl(z.mittel.wert[kennzahl_tempo], 1));

    // The class row gives the number of unreadable files, empty when it is 0; a pupil row gives
    // the text from nicht_lesbar_text, or an empty cell when that text is empty.
    if (z.gesamt)
        r.push_back(z.nicht_lesbar ? zahl(z.nicht_lesbar, 0) : export_zelle{});
    else if (const std::string unlesbar = nicht_lesbar_text(z); !unlesbar.empty())
        r.push_back(text(unlesbar));
    else
        r.push_back(export_zelle{});
    return r;
}

}  // namespace

export_tabelle export_von(const std::vector<klassen_zeile>& zeilen, const klassen_zeile& gesamt)
{
    export_tabelle t;
    // The group titles are copied into strings so the column initializers below can use them.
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
    for (const auto& z : zeilen)
        t.zeilen.push_back(zellen(z));
    // The class row is appended after all pupils, matching the order of the printed table.
    t.zeilen.push_back(zellen(gesamt));
    return t;
}

namespace {

void zeichen_zeilen(std::vector<zeichen_zeile>& zeilen, const std::string& name, const fehlerbild& b)
{
    // Every character that came up, the most often wrong first: those with errors in the
    // order of the weakest list, then the rest by their byte.
    const std::vector<unsigned char> schwach = schwaechste_zeichen(b, -1);
    // Characters in the order schwaechste_zeichen returns with -1; the loop below then adds
    // characters that occurred but were never wrong, by byte value 0 to 255.
    for (unsigned char c : schwach)
        zeilen.push_back({name, c, b.zeichen[c]});
    for (int c = 0; c < 256; ++c)
        if (b.zeichen[c].vorkommen > 0 && b.zeichen[c].falsch == 0)
            zeilen.push_back({name, static_cast<unsigned char>(c), b.zeichen[c]});
}

}  // namespace

std::vector<zeichen_zeile> zeichen_export(const std::vector<std::pair<std::string, fehlerbild>>& schueler)
{
    // The class picture starts from a default fehlerbild, and hinzufuegen adds each pupil's counts
    // to it.
    fehlerbild klasse;
    for (const auto& [name, b] : schueler)
        hinzufuegen(klasse, b);
    std::vector<zeichen_zeile> zeilen;
    // The class rows come first under zeichen_klasse, then each pupil's rows in the order given.
    zeichen_zeilen(zeilen, zeichen_klasse, klasse);
    for (const auto& [name, b] : schueler)
        zeichen_zeilen(zeilen, name, b);
    return zeilen;
}
