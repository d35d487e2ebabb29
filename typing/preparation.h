#pragma once
// Exercise text preparation: the lines of the set-up dialog's text box, as the box displays
// them, become the exercise lines in two forms.
//
// unveraendert: the line as the pupil has to type it, trimmed, ending in exactly one blank
//               that marks the end of the line and is never typed.
// veraendert:   the same line with the teacher's changes applied (letter case, blanks,
//               punctuation); it stays in view while the pupil types.
// textzeilen:   how many lines the exercise has (0 to 10).
//
// Glossary: zeile_trimmen trim a line · satzzeichen punctuation · leerzeichen blanks ·
// textvar letter case change (1 lower, 2 upper).

#include <string>
#include <string_view>
#include <vector>

struct shared_state;

// Blanks at the end go, exactly one blank is appended, then leading blanks go as long as
// more than that one blank is left. A line of blanks only becomes one blank.
[[nodiscard]] std::string zeile_trimmen(std::string_view line);
// Keeps letters a-z, A-Z, ä ö ü ß Ä Ö Ü, digits and blanks; every other byte goes.
[[nodiscard]] std::string satzzeichen_entfernen(std::string_view line);
// Every blank goes.
[[nodiscard]] std::string leerzeichen_entfernen(std::string_view line);

// Fills veraendert, unveraendert (slots 1 to 10) and textzeilen from the displayed lines of
// the text box (only the first ten are looked at) and the options textvar, Leerzeichen and
// Satzzeichen. Slot 11 and the mark strings are left alone.
void uebungstext_vorbereiten(shared_state& state, const std::vector<std::string>& display_lines);
