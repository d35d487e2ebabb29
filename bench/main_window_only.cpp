// The start-up of app/main.cpp with the main window alone: the shared state and the main
// window, none of the four module windows. What bench_startup measures for this program
// against the real one is what building the hidden windows' controls costs at start-up.

#include <QApplication>
#include <memory>

#include "app/main_window.h"
#include "app/shared_state.h"
#include "app/window_set.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    set_printer(&system_printer());

    auto state = std::make_unique<shared_state>();
    fenster windows;
    TQMK_LS QMK_LS(*state, windows);
    windows.QMK_LS = &QMK_LS;

    QMK_LS.zeigen();
    return application.exec();
}
