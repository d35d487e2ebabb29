#include "typing/practice_sheet.h"

#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/surface.h"

namespace {
constexpr int small_print = 40;  // 4 mm
constexpr int large_print = 80;  // 8 mm
constexpr int text_left = 200;
constexpr int unchanged_left = 750;  // beside the heading, on its line
constexpr int line_end = 1800;       // writing lines 16 cm long
}  // namespace

void arbeitsvorlage_zeichnen(const shared_state& state, surface& page)
{
    page.SetMapMode(map_mode::MM_LOMETRIC);
    page.set_font_name("courier new");
    page.set_font_colour(colour::black);
    page.set_font_height(small_print);

    page.TextOut(1200, -70, "Name: .........................");
    page.TextOut(text_left, -120, "Text  (unver\xE4ndert):");
    for (int j = 1; j <= exercise_line_limit; ++j)
        page.TextOut(unchanged_left, -70 - 50 * j, state.unveraendert[j]);

    page.TextOut(text_left, -700, "Text  (nach Vorgabe ver\xE4ndert):");
    page.set_font_height(large_print);
    for (int k = 1; k <= exercise_line_limit; ++k)
        page.TextOut(text_left, -700 - 80 * k, state.veraendert[k]);

    for (int l = 1; l <= 10; ++l) {
        const int y = -1600 - 110 * l;
        page.MoveTo(text_left, y);
        page.LineTo(line_end, y);
    }
}

io_result arbeitsvorlage_drucken(const shared_state& state)
{
    printer_port& printer = Printer();
    if (io_result begun = printer.BeginDoc(); !begun.ok())
        return begun;
    arbeitsvorlage_zeichnen(state, printer.Canvas());
    return printer.EndDoc();
}
