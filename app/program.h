#pragma once
// The program's wiring: the shared state and the five windows, created once in this order
// and living until the program ends. Start-up, the GUI tests and the benchmarks build the
// program through this one record.

#include <memory>

#include "app/main_window.h"
#include "app/shared_state.h"
#include "app/window_set.h"
#include "typing/tnl_dialog.h"
#include "typing/tnp_dialog.h"
#include "typing/tns_window.h"
#include "worksheet/boxschrift_dialog.h"

struct programm {
    std::unique_ptr<shared_state> state = std::make_unique<shared_state>();
    fenster windows;
    TQMK_LS QMK_LS{*state, windows};
    TBoxschrift Boxschrift{*state, &QMK_LS};
    TTNL TNL{*state, windows, &QMK_LS};
    TTNS TNS{*state, windows, &QMK_LS};
    TTNP TNP{*state, &QMK_LS};

    programm() { windows = {&QMK_LS, &Boxschrift, &TNL, &TNS, &TNP}; }
    programm(const programm&) = delete;
    programm& operator=(const programm&) = delete;
};
