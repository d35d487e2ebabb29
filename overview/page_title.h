#pragma once
// What every printed page of the overview begins with: its title in bold courier new at the
// top left of the printable area, drawn in MM_LOMETRIC (0.1 mm, y negative down the page).

#include <string_view>

#include "base/io_result.h"
#include "surface/surface.h"

class printer_port;

// Layout in 0.1 mm, shared with the tests that measure the pages.
namespace seitenkopf {
inline constexpr int titel_hoehe = 40;
inline constexpr int links = 100;
inline constexpr int titel_oben = -50;
}  // namespace seitenkopf

// Courier new of the cell height `hoehe`.
void schrift_setzen(surface& s, int hoehe, bool fett, rgb farbe = colour::black);

// Begins a one-page document in MM_LOMETRIC, text aligned left, a white brush, and draws its
// title. The page is then the printer's canvas.
[[nodiscard]] io_result seite_mit_titel_beginnen(printer_port& drucker, std::string_view titel);
