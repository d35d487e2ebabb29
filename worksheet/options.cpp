/*
 * Clamps each of the four worksheet options into its own range, in place, to the nearest bound.
 */
#include "worksheet/options.h"

#include <algorithm>

#include "app/shared_state.h"

void optionen_begrenzen(shared_state& s)
{
    s.Schrift = std::clamp(s.Schrift, 0, 3);
    s.Groesse = std::clamp(s.Groesse, 0, 2);
    s.obendruck = std::clamp(s.obendruck, 0, 1);
    s.bpunkte = std::clamp(s.bpunkte, 0, 1);
}
