#include "worksheet/metrics.h"

#include <array>

#include "app/shared_state.h"

namespace {

struct masse {
    std::array<int, 8> breite;  // slots 1..8
    int seitenzeilen;
    int schrifthoehe;
};

// The widths are constants of their own per size, not scaled from one another.
inline constexpr std::array<masse, 3> tabelle{{
    {{20, 23, 27, 30, 33, 38, 40, 43}, 11, 40},
    {{30, 35, 40, 45, 50, 55, 60, 65}, 9, 50},
    {{40, 47, 53, 60, 67, 73, 80, 87}, 7, 61},
}};

}  // namespace

std::optional<int> masse_setzen(shared_state& state)
{
    if (state.Groesse < 0 || state.Groesse > 2)
        return std::nullopt;
    const masse& zeile = tabelle[static_cast<std::size_t>(state.Groesse)];
    for (std::size_t slot = 1; slot <= 8; ++slot)
        state.breite[slot] = zeile.breite[slot - 1];
    state.seitenzeilen = zeile.seitenzeilen;
    return zeile.schrifthoehe;
}
