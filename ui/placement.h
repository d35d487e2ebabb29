#pragma once
// Where a control sits: left, top, width and height in pixels, relative to its window's
// client area or to the panel that holds it. Every window keeps one table of these.

#include <QWidget>

struct platz {
    int left, top, width, height;
};

inline void place(QWidget* widget, const platz& p) { widget->setGeometry(p.left, p.top, p.width, p.height); }
