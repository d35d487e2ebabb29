#pragma once
// The protocol dialog.

#include <QDialog>

#include "app/windows.h"

struct shared_state;

class TTNP : public QDialog {
    Q_OBJECT
public:
    TTNP(shared_state& state, fenster& windows, QWidget* parent = nullptr);

private:
    shared_state& state_;
    fenster& windows_;
};
