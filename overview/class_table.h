#pragma once
// The class table: one row per pupil with the last protocol and the mean of all, and a row
// for the whole class. The same rows feed the window, the CSV file and the printed page.
//
// Figures per protocol: right at the first try in per cent of the required right inputs
// (lines 27 against 25), first try wrong, letter-case errors, "Text zeigen" presses, working
// time, right inputs per minute. A figure that cannot be had (nothing required, a working
// time of 0:00) is left empty and out of every mean.
//
// Glossary: Zeile row · Spalte column · letztes the last protocol · Mittel mean ·
// Gesamt the class as a whole.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "overview/class_folder.h"

enum class spalte {
    name,
    protokolle,
    datum,
    letztes_prozent,
    letztes_falsch,
    letztes_grossklein,
    letztes_zeigen,
    letztes_zeit,
    letztes_tempo,
    mittel_prozent,
    mittel_falsch,
    mittel_grossklein,
    mittel_zeigen,
    mittel_zeit,
    mittel_tempo,
};
inline constexpr int spaltenzahl = 15;
// The six figures of one group, in the order of the columns.
inline constexpr int kennzahlen_zahl = 6;

struct kennzahlen {
    std::array<std::optional<double>, kennzahlen_zahl>
        wert{};  // per cent, falsch, grossklein, zeigen, seconds, per minute
};

struct klassen_zeile {
    std::string name;
    int protokolle = 0;    // readable protocols
    int nicht_lesbar = 0;  // entries listed as "nicht lesbar"
    std::string datum;     // of the last protocol
    int datum_schluessel = 0;
    kennzahlen letztes, mittel;
    bool gesamt = false;
};

[[nodiscard]] kennzahlen kennzahlen_von(const protokoll_werte& w);

// A pupil's row.
[[nodiscard]] klassen_zeile zeile_von(const schueler_ordner& s);
// The class row: the sum of the protocols, the newest date, the mean of the pupils' last
// protocols and the mean of every protocol of the class.
[[nodiscard]] klassen_zeile gesamtzeile(const klasse& k);

// The class with its rows worked out: a row per pupil in the class's order, and the class row.
struct klassen_tabelle {
    klasse gelesen;
    std::vector<klassen_zeile> zeilen;
    klassen_zeile gesamt;
};
[[nodiscard]] klassen_tabelle tabelle_von(klasse gelesen);

// Stable sort of the pupils' rows by one column; rows without a value go last either way.
void zeilen_sortieren(std::vector<klassen_zeile>& zeilen, spalte nach, bool absteigend);

// The column's heading, Windows-1252.
[[nodiscard]] std::string spalten_titel(spalte s);
// The value for sorting, none for an empty cell (the name and the date have their own keys).
[[nodiscard]] std::optional<double> spalten_wert(const klassen_zeile& z, spalte s);
// The cell as the window and the page show it: German decimal comma, times as m:ss, an empty
// figure as "-".
[[nodiscard]] std::string zellen_text(const klassen_zeile& z, spalte s);

// A number with the given decimals and a decimal comma: 85.714 -> "85,7".
[[nodiscard]] std::string dezimal(double wert, int stellen);
// Seconds as minutes and two-digit seconds, rounded to the second: 187 -> "3:07".
[[nodiscard]] std::string minuten_sekunden(double sekunden);
