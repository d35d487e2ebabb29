#pragma once
// The class table: one row per pupil with the last protocol and the mean of all, and a row
// for the whole class. The same rows feed the window, both export files, the printed page and
// the pupil's page, so that each figure is worked out in one place.
//
// Figures per protocol (protocol_reader.h): right at the first try in per cent of the right
// inputs typed, first try wrong, letter-case errors, "Text zeigen" presses, working time,
// right inputs per minute. A figure that cannot be had (nothing typed, a working time under
// kuerzeste_arbeitszeit) is left empty and out of every mean.
//
// Glossary: Zeile row · Spalte column · letztes the last protocol · Mittel mean ·
// Gesamt the class as a whole.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

    // The last protocol's right inputs made and required, and whether the pupil stopped it
    // before the end of the text.
    std::int32_t letztes_richtig = 0, letztes_soll = 0;
    bool letztes_abgebrochen = false;
    // Protocols left out of the speed for a working time under kuerzeste_arbeitszeit.
    int zu_kurz = 0;
    // Right at the first try against the whole text (text_prozent), beside the columns'
    // share of what was typed: of the last protocol and as the mean of all.
    std::optional<double> letztes_text_prozent, mittel_text_prozent;
    // Protocols stopped before the end of their text.
    int abgebrochene = 0;
    // The entries of the pupil's folder that are no protocol, each with its reason.
    struct nicht_lesbare_datei {
        std::string datei, grund;  // Windows-1252
    };
    std::vector<nicht_lesbare_datei> nicht_lesbare;
    // The last protocol's figures clearly below the class's (see unter_klasse_punkte).
    bool unter_klasse_prozent = false, unter_klasse_tempo = false;
    [[nodiscard]] bool unter_klasse() const { return unter_klasse_prozent || unter_klasse_tempo; }
};

// A pupil is marked as below the class when the last protocol's first-try accuracy lies more
// than this many points under the class's mean of last protocols, or its speed below this
// share of the class's.
inline constexpr double unter_klasse_punkte = 10.0;
inline constexpr double unter_klasse_tempo_anteil = 0.75;
// The rule in words, for the window's legend and the printout.
[[nodiscard]] std::string unter_klasse_regel();

// "beendet", or "abgebrochen nach 36 von 72" for a stopped last protocol; empty without one.
[[nodiscard]] std::string beendet_text(const klassen_zeile& z);
// The damaged files of a row with their reasons: "02.txt: leere Datei; 07.txt: ...".
[[nodiscard]] std::string nicht_lesbar_text(const klassen_zeile& z);
// A name with its blanks at either end shown as middle dots, so that "Mia" and "Mia " are
// told apart on screen, on the pupil's page and on paper. The exports keep the name as it is.
[[nodiscard]] std::string name_sichtbar(std::string_view name);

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
