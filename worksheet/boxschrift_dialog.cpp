#include "worksheet/boxschrift_dialog.h"

#include "app/shared_state.h"

TBoxschrift::TBoxschrift(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("Boxschrift");
    setWindowTitle("Boxschrift Lokomotive");
}
