#pragma once
// The practice sheet (Arbeitsvorlage): one printed page for the pupil with the unchanged text
// in small print, the changed text in large print, a field for the name and ten ruled
// writing lines. Drawn in 0.1 mm units with y growing upwards (positions down the page are
// negative), each text at its top-left corner.
//
// The sheet sets its own map mode and font (name, colour, both heights) every time, because
// the page surface keeps them from one document to the next. It sets no pen: the writing
// lines take the page surface's current pen.

#include "base/io_result.h"

struct shared_state;
class surface;

// Draws the page on a surface that is already a page (map mode and font are set here).
void arbeitsvorlage_zeichnen(const shared_state& state, surface& page);

// Prints the page as one document on Printer(). A printer that cannot begin or end the
// document gives its failure; nothing else can fail.
io_result arbeitsvorlage_drucken(const shared_state& state);
