#include "typing/tnl_dialog.h"

#include "app/shared_state.h"

TTNL::TTNL(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("TNL");
    setWindowTitle("TNL");
}
