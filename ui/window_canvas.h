#pragma once
// A window's drawing surface, behind all its controls: as large as the window and at least as
// large as the area its drawings reach at the window's scale. The drawings are made when the
// window is shown, and a window manager may give the window its full size only afterwards.

#include <QRect>

#include "surface/canvas_widget.h"

class window_canvas : public canvas_widget {
    Q_OBJECT
public:
    // `reach` is the drawings' area in design coordinates.
    window_canvas(QWidget* window, QRect reach);

    // Sizes the surface anew, e.g. after the window's scale changed.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect reach_;
};
