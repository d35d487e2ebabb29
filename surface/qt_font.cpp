#include "surface/qt_font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "base/cp1252.h"
#include "surface/qt_text.h"
#include "surface/surface.h"

namespace {

struct alias {
    std::string_view face;  // lower case
    const char* family;
};

inline constexpr alias aliases[] = {
    {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},          {"arial", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
};

// The cell of the Liberation faces in font units per em, regular and bold alike: they share
// the vertical metrics of the Windows faces they stand in for. Knowing them spares loading
// each face once more at a measuring size when the program starts.
struct known_cell {
    const char* family;
    double ratio;
};

inline constexpr known_cell known_cells[] = {
    {"Liberation Sans", (1854.0 + 434.0) / 2048.0},
    {"Liberation Mono", (1705.0 + 615.0) / 2048.0},
};

QFont family_font(const QString& family, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    if (family == QLatin1String("Liberation Mono"))
        font.setStyleHint(QFont::TypeWriter);
    // Kerning would make a text's width differ from the sum of its letters' widths, which
    // the layouts rely on for monospaced text and Windows never applied.
    font.setKerning(false);
    // Whole-pixel advances, as Windows gives a hinted TrueType font: courier new at a 24-pixel
    // cell advances 13 pixels a letter, which the windows' layouts count on.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Cell height per pixel of font size: a property of the face's design, measured once at a
// size large enough that hinting does not matter.
double cell_ratio(const QString& family, bool bold)
{
    static std::map<std::pair<QString, bool>, double> cache;
    const auto key = std::make_pair(family, bold);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    for (const known_cell& known : known_cells)
        if (family == QLatin1String(known.family)) {
            cache.emplace(key, known.ratio);
            return known.ratio;
        }
    constexpr int reference = 1000;
    QFont font = family_font(family, bold);
    font.setPixelSize(reference);
    const QFontMetricsF metrics(font);
    double ratio = (metrics.ascent() + metrics.descent()) / reference;
    if (!(ratio > 0.1))
        ratio = 1.0;
    cache.emplace(key, ratio);
    return ratio;
}

}  // namespace

QString qt_family(std::string_view face)
{
    const std::string key = cp1252_lower(face);
    for (const alias& a : aliases)
        if (a.face == key)
            return QString::fromLatin1(a.family);
    return from_cp1252(face);
}

QFont cell_font(std::string_view face, double cell_height, bool bold)
{
    const QString family = qt_family(face);
    QFont font = family_font(family, bold);
    const int pixels = std::max(1, static_cast<int>(std::lround(std::abs(cell_height) / cell_ratio(family, bold))));
    font.setPixelSize(pixels);
    return font;
}

QFont character_font(std::string_view face, int character_height, bool bold, bool fixed_pitch)
{
    QFont font = family_font(fixed_pitch ? qt_family(courier_new) : qt_family(face), bold);
    font.setFixedPitch(fixed_pitch);
    // Advances as the face designs them: whole-pixel advances of the hinted faces make a text
    // some 3 % wider than the same text in the Windows face, and labels would outgrow the
    // room the layouts give them.
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setPixelSize(std::max(1, character_height));
    return font;
}
