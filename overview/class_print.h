#pragma once
// The class table on paper: A4 portrait through the default printer, drawn in MM_LOMETRIC
// (0.1 mm, origin at the top-left corner of the printable area, y negative down the page).
// Fixed-pitch rows, so the figures stand in columns; the class row closes the table. A class
// longer than one page continues on further one-page documents, each with the column heads.

#include <string>
#include <string_view>
#include <vector>

#include "base/io_result.h"
#include "overview/class_table.h"
#include "overview/page_title.h"

class printer_port;

// Layout in 0.1 mm, shared with the tests that measure the page.
namespace klassendruck {
using seitenkopf::titel_hoehe;
inline constexpr int zeilen_hoehe = 28;
using seitenkopf::links;
using seitenkopf::titel_oben;
inline constexpr int gruppen_oben = -150;
inline constexpr int koepfe_oben = -190;
inline constexpr int linie_kopf = -235;
inline constexpr int erste_zeile = -250;
inline constexpr int zeilen_abstand = 42;
inline constexpr int zeilen_je_seite = 55;
inline constexpr int zeichen_je_zeile = 119;  // characters of every table row
// The rules under the heads and over the class row: as wide as a row, whose characters
// advance by 0.6 of the font size, the cell being 1.133 times that size (courier new).
inline constexpr int tabellen_breite = 1770;
}  // namespace klassendruck

// One row of the printed table, blank-padded to klassendruck::zeichen_je_zeile characters.
[[nodiscard]] std::string druckzeile(const klassen_zeile& z);

// Prints the title (data folder and date), the column heads, the pupils' rows in the order
// given and the class row; under it, headed "nicht lesbar:", the files that are no protocols
// (`unlesbar`, one line each, see unlesbare_zeilen), continued on further pages as needed.
// Stops at the first failed printer step.
[[nodiscard]] io_result klasse_drucken(printer_port& drucker, std::string_view titel,
                                       const std::vector<klassen_zeile>& zeilen, const klassen_zeile& gesamt,
                                       const std::vector<std::string>& unlesbar = {});

// One line per file of the rows that is no protocol: the pupil, the file and why, in the
// order of the rows, as the table names them.
[[nodiscard]] std::vector<std::string> unlesbare_zeilen(const std::vector<klassen_zeile>& zeilen);
