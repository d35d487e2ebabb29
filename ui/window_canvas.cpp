/*
 * Keeps a drawing surface behind the window's controls at the union of the window's client
 * rectangle and the reach scaled to the window's scale, and refits it on each window resize.
 */
#include "ui/window_canvas.h"

#include <QEvent>

#include "ui/placement.h"

window_canvas::window_canvas(QWidget* window, QRect reach) : canvas_widget(window), reach_(reach)
{
    setObjectName("flaeche");
    setBackgroundRole(QPalette::Button);
    fit();
    // Stacked beneath its siblings so that the controls stay above it.
    lower();
    window->installEventFilter(this);
}

void window_canvas::fit() { setGeometry(parentWidget()->rect().united(scaled(reach_, scale_of(parentWidget())))); }

bool window_canvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fit();
    return false;
}
