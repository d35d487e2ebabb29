#pragma once
// The main window "Zorbel 05": two module buttons, "Ende", the information panel, and the
// data-folder panel of the first run.

#include <QWidget>

#include "app/windows.h"

struct shared_state;

class TQMK_LS : public QWidget {
    Q_OBJECT
public:
    TQMK_LS(shared_state& state, fenster& windows, QWidget* parent = nullptr);

private:
    shared_state& state_;
    fenster& windows_;
};
