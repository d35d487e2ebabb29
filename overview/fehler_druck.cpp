/*
 * Prints the error picture as a one-page document and names a choice of protocols for its title.
 * The shared title starts the page. Then the keyboard is drawn, and two columns sit under their
 * heads: the weakest characters on the left and the practice lines on the right. Each column steps
 * down the page by one line gap, and the document ends after this page.
 */
#include "overview/fehler_druck.h"

#include "overview/page_title.h"
#include "overview/tastatur_bild.h"
#include "surface/printer_port.h"

namespace {

using namespace fehlerdruck;

}  // namespace

std::string auswahl_text(int letzte)
{
    // alle_protokolle stands for no limit; any other count, for example 5, gives "die letzten 5
    // Protokolle".
    if (letzte == alle_protokolle)
        return "alle Protokolle";
    return "die letzten " + std::to_string(letzte) + " Protokolle";
}

io_result fehlerseite_drucken(printer_port& drucker, const fehlerseite& seite)
{
    // A failed start is returned before anything is drawn, so EndDoc is never reached for it.
    if (io_result r = seite_mit_titel_beginnen(drucker, seite.titel); !r.ok())
        return r;
    surface& p = drucker.Canvas();
    tastatur_drucken(p, seite.bild, links, tastatur_oben, tastatur_einheit);

    p.set_brush_colour(colour::white);
    schrift_setzen(p, zeilen_hoehe, true);
    p.TextOut(links, spalten_oben, "Die meisten Fehler beim ersten Versuch:");
    p.TextOut(woerter_links, spalten_oben, "\334bungsw\366rter f\374r \"Tipp nach\":");
    schrift_setzen(p, zeilen_hoehe, false);
    // y runs negative down the page: the first line sits two gaps below the heads, at -960 - 96 =
    // -1056.
    int y = spalten_oben - 2 * zeilen_abstand;
    const auto liste = schwaechste_zeichen(seite.bild);
    for (unsigned char c : liste) {
        p.TextOut(links, y, schwaeche_text(seite.bild, c));
        y -= zeilen_abstand;
    }
    // y was not moved, so the placeholder takes the first line's place.
    if (liste.empty())
        p.TextOut(links, y, "keine");
    y = spalten_oben - 2 * zeilen_abstand;
    for (const std::string& zeile : seite.uebungszeilen) {
        p.TextOut(woerter_links, y, zeile);
        y -= zeilen_abstand;
    }
    if (seite.uebungszeilen.empty())
        p.TextOut(woerter_links, y, "keine");
    // Thirteen gaps below the heads (-960 - 624 = -1584) is below the last of the ten list lines,
    // which start two gaps down.
    if (seite.bild.uebergangen > 0)
        p.TextOut(links, spalten_oben - 13 * zeilen_abstand,
                  std::to_string(seite.bild.uebergangen)
                      + " Protokoll(e) nicht gez\xE4hlt: Marken passen nicht zum Text");
    return drucker.EndDoc();
}
