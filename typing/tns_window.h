#pragma once
// The typing window.

#include <QDialog>

#include "app/windows.h"

struct shared_state;

class TTNS : public QDialog {
    Q_OBJECT
public:
    TTNS(shared_state& state, fenster& windows, QWidget* parent = nullptr);

private:
    shared_state& state_;
    fenster& windows_;
};
