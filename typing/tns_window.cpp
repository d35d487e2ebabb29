#include "typing/tns_window.h"

#include "app/shared_state.h"

TTNS::TTNS(shared_state& state, fenster& windows, QWidget* parent)
    : QDialog(parent), state_(state), windows_(windows)
{
    setObjectName("TNS");
    setWindowTitle("TNS");
}
