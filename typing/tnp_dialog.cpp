#include "typing/tnp_dialog.h"

#include "app/shared_state.h"

TTNP::TTNP(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("TNP");
    setWindowTitle("TNP");
}
