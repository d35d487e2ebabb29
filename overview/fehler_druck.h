#pragma once
// The error picture on paper: one A4 page with a title, the keyboard coloured by wrong first
// tries and its legend, the ten weakest characters and the practice words. Drawn in
// MM_LOMETRIC (0.1 mm, origin at the top-left corner of the printable area, y negative down
// the page), for a pupil after the pages of protocols, or for the class on its own.

#include <string>
#include <string_view>
#include <vector>

#include "base/io_result.h"
#include "overview/page_title.h"
#include "overview/zeichen_fehler.h"

class printer_port;

// Layout in 0.1 mm, shared with the tests that measure the page.
namespace fehlerdruck {
using seitenkopf::links;
using seitenkopf::titel_hoehe;
using seitenkopf::titel_oben;
inline constexpr int tastatur_oben = -130;
inline constexpr int tastatur_einheit = 3;  // 0.1 mm per unit of the keyboard: 180 mm wide
inline constexpr int spalten_oben = -960;   // the heads of the list and of the words
inline constexpr int woerter_links = 1150;
inline constexpr int zeilen_hoehe = 36;
inline constexpr int zeilen_abstand = 48;
}  // namespace fehlerdruck

// What the page shows besides the counts: the title ("Anna: Fehler je Zeichen, die letzten 5
// Protokolle") and the practice lines.
struct fehlerseite {
    std::string titel;
    fehlerbild bild;
    std::vector<std::string> uebungszeilen;
};

// Prints the page as a one-page document. Stops at the first failed printer step.
[[nodiscard]] io_result fehlerseite_drucken(printer_port& drucker, const fehlerseite& seite);

// The name of a choice of protocols for a title: "alle Protokolle", "die letzten 5 Protokolle".
[[nodiscard]] std::string auswahl_text(int letzte);
