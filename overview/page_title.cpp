/*
 * Sets a surface's font and starts a printed page. seite_mit_titel_beginnen opens the printer
 * document and returns its failure unchanged. It then prepares the canvas and draws the title in
 * bold through schrift_setzen, leaving the caller to keep drawing on drucker.Canvas().
 */
#include "overview/page_title.h"

#include "surface/printer_port.h"

void schrift_setzen(surface& s, int hoehe, bool fett, rgb farbe)
{
    s.set_font_name(courier_new);
    s.set_font_height(hoehe);
    s.set_font_bold(fett);
    s.set_font_colour(farbe);
}

io_result seite_mit_titel_beginnen(printer_port& drucker, std::string_view titel)
{
    if (io_result r = drucker.BeginDoc(); !r.ok())
        return r;
    surface& s = drucker.Canvas();
    s.SetMapMode(map_mode::MM_LOMETRIC);
    s.SetTextAlign(TA_LEFT);
    s.set_brush_colour(colour::white);
    schrift_setzen(s, seitenkopf::titel_hoehe, true);
    s.TextOut(seitenkopf::links, seitenkopf::titel_oben, titel);
    return {};
}
