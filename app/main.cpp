// Zorbel 05: start-up. Creates the shared state and the five windows, in this order, shows
// the main window and runs the event loop until the main window closes.

#include <QApplication>
#include <memory>

#include "app/main_window.h"
#include "app/shared_state.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "typing/tnl_dialog.h"
#include "typing/tnp_dialog.h"
#include "typing/tns_window.h"
#include "worksheet/boxschrift_dialog.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    set_printer(&system_printer());

    auto state = std::make_unique<shared_state>();
    fenster windows;
    TQMK_LS QMK_LS(*state, windows);
    windows.QMK_LS = &QMK_LS;
    TBoxschrift Boxschrift(*state, windows, &QMK_LS);
    windows.Boxschrift = &Boxschrift;
    TTNL TNL(*state, windows, &QMK_LS);
    windows.TNL = &TNL;
    TTNS TNS(*state, windows, &QMK_LS);
    windows.TNS = &TNS;
    TTNP TNP(*state, windows, &QMK_LS);
    windows.TNP = &TNP;

    QMK_LS.zeigen();
    return application.exec();
}
