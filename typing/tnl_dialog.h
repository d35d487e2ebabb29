#pragma once
// The exercise set-up dialog.

#include <QDialog>

#include "app/windows.h"

struct shared_state;

class TTNL : public QDialog {
    Q_OBJECT
public:
    TTNL(shared_state& state, fenster& windows, QWidget* parent = nullptr);

private:
    shared_state& state_;
    fenster& windows_;
};
