/*
 * Reads the "tn" section into the textvar, Leerzeichen and Satzzeichen fields, and caps a
 * non-negative option at the last of items indexes.
 */
#include "typing/exercise_options.h"

#include <algorithm>
#include <array>

#include "app/shared_state.h"

abschnitt_gelesen tn_optionen_lesen(shared_state& state)
{
    const std::array<std::int32_t*, 3> felder{&state.textvar, &state.Leerzeichen, &state.Satzzeichen};
    return abschnitt_lesen(state, "tn", felder);
}

std::int32_t option_nach_anzeige(std::int32_t wert, int items) { return wert < 0 ? wert : std::min(wert, items - 1); }
