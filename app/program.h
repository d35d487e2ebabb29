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

    // The room the largest of the five windows needs, across and down: a screen with less is
    // drawn smaller (base/screen_fit.h).
    [[nodiscard]] QSize groesstes_fenster() const
    {
        return TQMK_LS::entwurfsgroesse()
            .expandedTo(Boxschrift.design_size())
            .expandedTo(TNL.design_size())
            .expandedTo(TNS.design_size())
            .expandedTo(TNP.design_size());
    }
    programm(const programm&) = delete;
    programm& operator=(const programm&) = delete;
};
