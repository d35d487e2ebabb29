#pragma once
// A pupil's page on paper, for a parents' evening: A4 portrait through the default printer,
// drawn in MM_LOMETRIC (0.1 mm, origin at the top-left corner of the printable area, y
// negative down the page). The first page holds the title, the chart of the pupil's progress
// and the first protocols; the protocols follow newest first, each kept whole on one page
// where it fits, in fixed pitch with the marks in their colours. A longer page continues on
// further one-page documents, each with the title. The error picture, where it is given and
// any character came up, follows on a page of its own.

#include <string_view>

#include "base/io_result.h"
#include "overview/class_folder.h"
#include "overview/fehler_druck.h"
#include "overview/page_title.h"

class printer_port;

// Layout in 0.1 mm, shared with the tests that measure the page.
namespace schuelerdruck {
using seitenkopf::links;
using seitenkopf::titel_hoehe;
using seitenkopf::titel_oben;
inline constexpr int verlauf_oben = -130;
inline constexpr int verlauf_breite = 1800;
inline constexpr int verlauf_hoehe = 640;
inline constexpr int verlauf_einheit = 2;  // 0.1 mm per pixel of the window's chart
inline constexpr int zeilen_hoehe = 28;
inline constexpr int zeilen_abstand = 38;
inline constexpr int erste_zeile = -820;         // on the first page, under the chart
inline constexpr int erste_zeile_weiter = -130;  // on the pages after it
inline constexpr int letzte_zeile = -2780;       // no row starts lower
// Courier new advances 0.6 of its em, the em being the cell height / 1.133: 14.83 at 28.
inline constexpr int zeichen_breite_hundertstel = 1483;
}  // namespace schuelerdruck

// Prints the pupil's page. Stops at the first failed printer step.
[[nodiscard]] io_result schuelerseite_drucken(printer_port& drucker, const schueler_ordner& s,
                                              const fehlerseite* fehler = nullptr);
