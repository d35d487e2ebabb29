#pragma once
// The protocol on screen, on paper and in its file: what the protocol dialog does once the
// pupil has confirmed the name, apart from the window itself.

#include "base/io_result.h"

struct shared_state;
class surface;
class printer_port;

// The protocol dialog's white display area and its lines, in pixels.
namespace protokoll_anzeige {
inline constexpr int flaeche_links = 10, flaeche_oben = 10, flaeche_rechts = 750, flaeche_unten = 950;
inline constexpr int schrift = 24;
inline constexpr int zeile_links = 120;
inline constexpr int zeile_oben(int i) { return 22 * i + 20; }
}  // namespace protokoll_anzeige

// The printed protocol's lines, in 0.1 mm: 5 mm high, 5.7 mm apart.
namespace protokoll_seite {
inline constexpr int schrift = 50;
inline constexpr int zeile_links = 200;
inline constexpr int zeile_oben(int i) { return -100 - 57 * i; }
}  // namespace protokoll_seite

// The white display area and lines 1 to 33 on the dialog's surface (pixels).
void protokoll_zeigen(const shared_state& state, surface& fenster);

// One page with lines 1 to 35 on the printer, 5 mm high in courier new.
[[nodiscard]] io_result protokoll_drucken(const shared_state& state, printer_port& drucker);

struct ablage_ergebnis {
    enum class ausgang {
        erledigt,     // stored and/or printed as chosen
        ordner_voll,  // numbers 01 to 99 all taken: nothing stored, nothing printed
        fehler,       // a name without a folder, a protocol that could not be stored, or a
                      // failed printer step: `fehler` says which; nothing after it happened
    };
    ausgang ergebnis = ausgang::erledigt;
    io_result fehler;
};

// "fertig" for the name in `schuelername`: creates the name's folder, puts the name into the
// head line, finds the first free number and stores (`protspeichern`), then prints
// (`protdrucken`). Storing comes first, so a protocol chosen for both is kept even when the
// printer then fails.
[[nodiscard]] ablage_ergebnis protokoll_ablegen(shared_state& state, printer_port& drucker);
