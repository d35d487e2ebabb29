#pragma once
// The worksheet dialog "Boxschrift Lokomotive".

#include <QDialog>

#include "app/windows.h"

struct shared_state;

class TBoxschrift : public QDialog {
    Q_OBJECT
public:
    TBoxschrift(shared_state& state, fenster& windows, QWidget* parent = nullptr);

private:
    shared_state& state_;
    fenster& windows_;
};
