#pragma once
// The class table as the export files give it (CSV and .xlsx): columns under their group
// title, cells that know whether they are text, a number, a date or a duration, so that
// each file can write them in its own way. Rows in the order shown, the class row last.
//
// Besides the table's figures the export keeps what a teacher needs on paper: the share
// right at the first try against what was typed as well as against the whole text, whether
// the last exercise was ended or stopped (and where), and which files could not be read.
//
// Glossary: Gruppe the title over a group of columns · Kopf column head · Zelle cell ·
// getippt typed · abgebrochen stopped before the end of the text · Dauer duration.

#include <optional>
#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "overview/class_table.h"
#include "overview/zeichen_fehler.h"

struct export_zelle {
    enum class art { leer, text, zahl, datum, dauer };
    art was = art::leer;
    std::string text;  // text: Windows-1252
    double zahl = 0;   // zahl: the value; dauer: seconds
    int stellen = 0;   // zahl: decimals shown
    int datum = 0;     // datum: yyyymmdd
};

struct export_spalte {
    std::string gruppe;  // Windows-1252; empty for the columns outside the two groups
    std::string kopf;    // Windows-1252; for a duration without its unit
    bool dauer = false;  // a working time: each file adds the unit it writes it in
};

struct export_tabelle {
    std::vector<export_spalte> spalten;
    std::vector<std::vector<export_zelle>> zeilen;  // the pupils', then the class row
};

// The group titles, as the printed table names them.
inline constexpr const char* gruppe_letztes = "letztes Protokoll";
inline constexpr const char* gruppe_mittel = "Mittel aller Protokolle";

// `zeilen` the pupils' rows in the order shown, `gesamt` the class row: every cell is a
// figure of the table's rows, so the files say exactly what the window shows.
[[nodiscard]] export_tabelle export_von(const std::vector<klassen_zeile>& zeilen, const klassen_zeile& gesamt);

// The error picture for the export's sheet of its own: one row per character that came up,
// the class's first (under "Klasse"), then each pupil's in the order shown; within each, the
// characters most often wrong at the first try first.
struct zeichen_zeile {
    std::string schueler;  // Windows-1252; "Klasse" for the class
    unsigned char zeichen = 0;
    zeichen_zahlen zahlen;
};
inline constexpr const char* zeichen_blatt = "Fehler je Zeichen";
inline constexpr const char* zeichen_klasse = "Klasse";

// `schueler`: each pupil's name with the counts over all their protocols.
[[nodiscard]] std::vector<zeichen_zeile>
zeichen_export(const std::vector<std::pair<std::string, fehlerbild>>& schueler);
