#include "ui/hidden_window.h"

#include <QBackingStore>
#include <QWidget>

void release_backing_store(QWidget* window)
{
    if (!window || !window->isWindow() || window->isVisible())
        return;
    QBackingStore* store = window->backingStore();
    if (!store || store->size() == QSize(1, 1))
        return;
    // Not to an empty size: a platform may not make an empty image, and the repaint that
    // comes with the next showing resizes the store to the window again.
    store->resize(QSize(1, 1));
}
