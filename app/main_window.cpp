#include "app/main_window.h"

#include "app/shared_state.h"

TQMK_LS::TQMK_LS(shared_state& state, fenster& windows, QWidget* parent)
    : QWidget(parent), state_(state), windows_(windows)
{
    setObjectName("QMK_LS");
    setWindowTitle("Zorbel 05");
}
