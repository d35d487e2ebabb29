#pragma once
// A pupil's progress over the protocols, oldest left, newest right: right at the first try in
// per cent of what was typed (green, left scale 0 to 100 with a light grid) and right inputs
// per minute (blue, right scale from 0 to a round maximum, marked on its axis only, so that no
// grid line reads as a value of both scales). The x axis names each protocol's date. Drawn on
// the program's own surface, so the same code draws into a window and onto a printed page,
// and tests read it as operations.
//
// Glossary: Verlauf progress · Punkt point · Tempo speed (right inputs per minute) ·
// Skala scale · Rahmen the rectangle the chart fills.

#include <optional>
#include <string>
#include <vector>

class surface;

struct verlauf_punkt {
    std::string datum;              // as stored, Windows-1252; empty when the protocol lost it
    int nummer = 0;                 // the protocol's file number, named where the date is missing
    std::optional<double> prozent;  // none: nothing was typed
    std::optional<double> tempo;    // none: a working time of 0:00
};

// The upper end of the speed scale: the largest speed rounded up to a multiple of 10, at least 10.
[[nodiscard]] int tempo_skala(const std::vector<verlauf_punkt>& punkte);
// The distance between two marks of the speed scale: 5, 10, 20, 25, 50, ... so that the
// scale has at most five steps.
[[nodiscard]] int tempo_schritt(int skala);

// The label under a point: the day and month of a date dd.mm.yyyy ("16.12."), else the date as
// stored, else the file number ("Nr. 5").
[[nodiscard]] std::string achsen_datum(const verlauf_punkt& p);

// Draws the chart into the rectangle (0, 0) to (breite, hoehe) of a window surface (MM_TEXT),
// on white.
void verlauf_zeichnen(surface& s, const std::vector<verlauf_punkt>& punkte, int breite, int hoehe);

// Draws the chart on a printed page (MM_LOMETRIC, already set) into the rectangle whose
// top-left corner is (links, oben), `breite` × `hoehe` in 0.1 mm; every length of the window
// chart is taken `einheit` times 0.1 mm.
void verlauf_drucken(surface& s, const std::vector<verlauf_punkt>& punkte, int links, int oben, int breite, int hoehe,
                     int einheit);
