#include "typing/protocol_output.h"

#include "app/shared_state.h"
#include "base/textfile.h"
#include "surface/printer_port.h"
#include "surface/surface.h"
#include "typing/protocol.h"
#include "typing/protocol_storage.h"

void protokoll_zeigen(const shared_state& state, surface& fenster)
{
    using namespace protokoll_anzeige;
    fenster.SetMapMode(map_mode::MM_TEXT);
    fenster.set_pen_width(1);
    fenster.set_pen_colour(colour::white);
    fenster.set_brush_colour(colour::white);
    fenster.Rectangle(flaeche_links, flaeche_oben, flaeche_rechts, flaeche_unten);
    fenster.SetTextAlign(TA_LEFT);
    fenster.set_font_name(courier_new);
    fenster.set_font_height(schrift);
    fenster.set_font_colour(colour::black);
    fenster.set_font_bold(true);
    for (int i = 1; i <= angezeigte_zeilen; ++i)
        fenster.TextOut(zeile_links, zeile_oben(i), state.protokoll[i]);
}

io_result protokoll_drucken(const shared_state& state, printer_port& drucker)
{
    if (const io_result r = drucker.BeginDoc(); !r.ok())
        return r;
    surface& seite = drucker.Canvas();
    seite.SetMapMode(map_mode::MM_LOMETRIC);
    seite.set_font_name(courier_new);
    seite.set_font_colour(colour::black);
    seite.set_font_height(protokoll_seite::schrift);
    seite.set_font_bold(false);
    for (int i = 1; i <= protokoll_zeilen; ++i)
        seite.TextOut(protokoll_seite::zeile_links, protokoll_seite::zeile_oben(i), state.protokoll[i]);
    return drucker.EndDoc();
}

ablage_ergebnis protokoll_ablegen(shared_state& state, printer_port& drucker)
{
    using ausgang = ablage_ergebnis::ausgang;

    // A name of blanks has no folder, as on Windows: it cannot be filed, like an empty name.
    if (ordnername(state.schuelername).empty())
        return {ausgang::fehler, {io_code::invalid_name}};
    state.protordner = protokoll_ordner(state.datpfad, state.schuelername);
    // A folder that cannot be created shows itself below: its files cannot be created
    // either, and storing reports why; printing alone goes on.
    (void)create_folders(state.protordner);
    state.protdatei = state.protordner;
    protokoll_kopf(state, state.schuelername);

    const int nummer = dateinummer_suchen(state.protordner);
    if (nummer == ordner_voll)
        return {ausgang::ordner_voll, {}};
    state.protdatei = protokoll_datei(state.protordner, nummer);
    protokoll_pfad(state, state.protdatei);

    if (state.protspeichern) {
        const ablage gespeichert = protokoll_speichern(state, nummer);
        if (gespeichert.ergebnis == ablage::ausgang::ordner_voll)
            return {ausgang::ordner_voll, {}};
        // A protocol that could not be stored always says so, before anything is printed,
        // so that it is never lost unnoticed.
        if (gespeichert.ergebnis == ablage::ausgang::schreibfehler
            || gespeichert.ergebnis == ablage::ausgang::nicht_angelegt)
            return {ausgang::fehler, gespeichert.fehler};
    }
    if (state.protdrucken)
        if (const io_result r = protokoll_drucken(state, drucker); !r.ok())
            return {ausgang::fehler, r};
    return {};
}
