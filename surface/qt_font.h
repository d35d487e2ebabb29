#pragma once
// Fonts by the names the program uses ("courier new", "Arial", "MS Sans Serif"), by cell
// height or by character height. Text drawn on a surface (pages, the typing window, the
// protocol record) and the worksheet's text box name a font by its cell, ascent plus descent;
// controls name theirs by the character height, the em without internal leading, which is
// what Qt calls the pixel size. The Windows faces resolve to the metric-compatible Liberation fonts, so
// texts take the widths the layouts were made for.

#include <QFont>
#include <QString>
#include <string_view>

// The Qt family a face name resolves to; a face we do not know passes through unchanged.
[[nodiscard]] QString qt_family(std::string_view face);

// The face at the pixel size whose cell (ascent plus descent) comes closest to `cell_height`
// pixels of the device it is drawn on (pixel sizes are device pixels).
[[nodiscard]] QFont cell_font(std::string_view face, double cell_height, bool bold);

// The face at the pixel size (em height) `character_height`, as a control's font is given.
// A fixed-pitch request gets the monospaced face whatever the face name says, as the pitch
// outweighs the name when the system picks a font.
[[nodiscard]] QFont character_font(std::string_view face, int character_height, bool bold, bool fixed_pitch = false);
