#pragma once
// A pupil's progress over the protocols: right at the first try in per cent (green, left
// scale 0 to 100) and right inputs per minute (blue, right scale from 0 to a round maximum),
// one point per readable protocol in order of number. Drawn on the program's own surface, so
// the same code draws into a window and onto a page, and tests read it as operations.
//
// Glossary: Verlauf progress · Punkt point · Tempo speed (right inputs per minute).

#include <optional>
#include <vector>

class surface;

struct verlauf_punkt {
    int nummer = 0;                 // the protocol's file number
    std::optional<double> prozent;  // none: nothing was required
    std::optional<double> tempo;    // none: a working time of 0:00
};

// The upper end of the speed scale: the largest speed rounded up to a multiple of 10, at least 10.
[[nodiscard]] int tempo_skala(const std::vector<verlauf_punkt>& punkte);

// Draws the chart into the rectangle (0, 0) to (breite, hoehe) of a window surface (MM_TEXT).
void verlauf_zeichnen(surface& s, const std::vector<verlauf_punkt>& punkte, int breite, int hoehe);
