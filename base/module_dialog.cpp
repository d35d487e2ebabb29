#include "base/module_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#if ZORBEL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

#if ZORBEL_HAVE_XCB
// A window manager that follows the desktop conventions names a window of its own in this
// root window property, and that window names itself again; a stale property left by a
// window manager that has gone names a window that no longer exists.
bool x11_window_manager(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const auto named_window = [&](xcb_window_t window) -> xcb_window_t {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                                   nullptr),
            &std::free);
        if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_WINDOW_NONE;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t check = named_window(root);
    return check != XCB_WINDOW_NONE && named_window(check) == check;
}
#endif

}  // namespace

bool window_manager_maximises()
{
#if ZORBEL_HAVE_XCB
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11_window_manager(x11->connection());
#endif
    return true;
}

void fenster_platzieren(QWidget* window, QSize design)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(design);
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    const QRect available = screen->availableGeometry();
    QRect restored(QPoint(0, 0), design.boundedTo(available.size()));
    restored.moveCenter(available.center());
    // Set before the window is mapped, so that it comes up at its final size and whatever it
    // draws when shown is drawn at that size.
    window->setGeometry(window_manager_maximises() ? restored : available);
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

bool fenster_taste(QKeyEvent* event, QPushButton* cancel_button)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (cancel_button && cancel_button->isEnabled())
            cancel_button->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button has pressed itself before the key got here.
        return true;
    default:
        return false;
    }
}

modul_dialog::modul_dialog(QWidget* parent, const char* name, const char* caption, QSize design)
    : QDialog(parent), design_(design)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromLatin1(caption));
    resize(design_);
    setWindowState(Qt::WindowMaximized);
}

void modul_dialog::modal_zeigen(QWidget* owner)
{
    fenster_platzieren(this, design_);
    exec();
    if (owner)
        owner->activateWindow();
}

void modul_dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        aktiviert();
}

void modul_dialog::keyPressEvent(QKeyEvent* event)
{
    if (fenster_taste(event, cancel_))
        return;
    QDialog::keyPressEvent(event);
}
