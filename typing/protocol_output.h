#pragma once
// The protocol on screen, on paper and in its file: what the protocol dialog does once the
// pupil has confirmed the name, apart from the window itself.

#include "base/io_result.h"

struct shared_state;
class surface;
class printer_port;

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
