#pragma once
// Fonts by the names the program uses ("courier new", "Arial", "MS Sans Serif") and by cell
// height: the height a font takes on the surface is its cell, ascent plus descent, not the
// size Qt is given. The Windows faces resolve to the metric-compatible Liberation fonts, so
// texts take the widths the layouts were made for.

#include <QFont>
#include <QString>
#include <string_view>

// The Qt family a face name resolves to; a face we do not know passes through unchanged.
[[nodiscard]] QString qt_family(std::string_view face);

// The face at the pixel size whose cell (ascent plus descent) comes closest to `cell_height`
// pixels of the device it is drawn on (pixel sizes are device pixels).
[[nodiscard]] QFont cell_font(std::string_view face, double cell_height, bool bold);
