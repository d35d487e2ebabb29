#pragma once
// The practice sheet (Arbeitsvorlage): one printed page for the pupil with the unchanged text
// in small print, the changed text in large print, a field for the name and ten ruled
// writing lines. Drawn in 0.1 mm units with y growing upwards (positions down the page are
// negative), each text at its top-left corner.
//
// The sheet sets its own map mode and font (name, colour, both heights) every time, because
// the page surface keeps them from one document to the next. It sets no pen: the writing
// lines take the page surface's current pen.

#include "base/io_result.h"

struct shared_state;
class surface;

// Where the sheet puts its texts and lines, in 0.1 mm.
namespace vorlage_seite {
inline constexpr int kleine_schrift = 40;  // 4 mm
inline constexpr int grosse_schrift = 80;  // 8 mm
inline constexpr int name_links = 1200, name_oben = -70;
inline constexpr int text_links = 200;
inline constexpr int unveraendert_titel_oben = -120;
inline constexpr int unveraendert_links = 750;  // beside the heading, on its line
inline constexpr int unveraendert_oben(int j) { return -70 - 50 * j; }
inline constexpr int veraendert_titel_oben = -700;
inline constexpr int veraendert_oben(int k) { return -700 - 80 * k; }
inline constexpr int schreiblinien = 10;
inline constexpr int schreiblinie_y(int l) { return -1600 - 110 * l; }
inline constexpr int linienende = 1800;  // writing lines 16 cm long
}  // namespace vorlage_seite

// Draws the page on a surface that is already a page (map mode and font are set here).
void arbeitsvorlage_zeichnen(const shared_state& state, surface& page);

// Prints the page as one document on Printer(). A printer that cannot begin or end the
// document gives its failure; nothing else can fail.
io_result arbeitsvorlage_drucken(const shared_state& state);
