/*
 * Draws the practice sheet (headings, both texts and the writing lines) onto a page surface, and
 * prints it as one document on Printer().
 */
#include "typing/practice_sheet.h"

#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/surface.h"

void arbeitsvorlage_zeichnen(const shared_state& state, surface& page)
{
    using namespace vorlage_seite;
    page.SetMapMode(map_mode::MM_LOMETRIC);
    page.set_font_name(courier_new);
    page.set_font_colour(colour::black);
    page.set_font_height(kleine_schrift);

    page.TextOut(name_links, name_oben, "Name: .........................");
    page.TextOut(text_links, unveraendert_titel_oben, "Text  (unver\xE4ndert):");
    for (int j = 1; j <= uebungszeilen_max; ++j)
        page.TextOut(unveraendert_links, unveraendert_oben(j), state.unveraendert[j]);

    page.TextOut(text_links, veraendert_titel_oben, "Text  (nach Vorgabe ver\xE4ndert):");
    page.set_font_height(grosse_schrift);
    for (int k = 1; k <= uebungszeilen_max; ++k)
        page.TextOut(text_links, veraendert_oben(k), state.veraendert[k]);

    for (int l = 1; l <= schreiblinien; ++l) {
        page.MoveTo(text_links, schreiblinie_y(l));
        page.LineTo(linienende, schreiblinie_y(l));
    }
}

io_result arbeitsvorlage_drucken(const shared_state& state)
{
    printer_port& printer = Printer();
    // When the document cannot begin, nothing is drawn and EndDoc is not called.
    if (io_result begun = printer.BeginDoc(); !begun.ok())
        return begun;
    arbeitsvorlage_zeichnen(state, printer.Canvas());
    return printer.EndDoc();
}
