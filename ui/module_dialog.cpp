#include "ui/module_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/hidden_window.h"
#include "ui/placement.h"

#if ZORBEL_HAVE_XCB
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace {

#if ZORBEL_HAVE_XCB
using xcb_reply = std::unique_ptr<void, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    xcb_reply reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()), nullptr),
        &std::free);
    return reply ? static_cast<xcb_intern_atom_reply_t*>(reply.get())->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The values of a window's property of atoms or windows (both 32-bit ids).
std::vector<std::uint32_t> ids(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_reply reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    auto* r = static_cast<xcb_get_property_reply_t*>(reply.get());
    if (!r || r->type != type || r->format != 32)
        return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
    return {first, first + xcb_get_property_value_length(r) / 4};
}

// A window manager that follows the desktop conventions names a window of its own in a root
// window property, and that window names itself again (a stale property left by a window
// manager that has gone names a window that no longer exists). It lists the window states it
// honours: small ones (matchbox, which ./run starts) keep a dialog at its own size and honour
// no maximised state.
bool x11_window_manager_maximises(xcb_connection_t* connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    const std::vector<std::uint32_t> wm = ids(connection, root, check, XCB_ATOM_WINDOW);
    if (wm.empty() || ids(connection, wm.front(), check, XCB_ATOM_WINDOW) != wm)
        return false;
    const std::vector<std::uint32_t> supported =
        ids(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    const auto honours = [&](std::string_view state) {
        const xcb_atom_t a = atom(connection, state);
        return a != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), a) != supported.end();
    };
    return honours("_NET_WM_STATE_MAXIMIZED_VERT") && honours("_NET_WM_STATE_MAXIMIZED_HORZ");
}
#endif

}  // namespace

bool fensterverwaltung_maximiert()
{
    if (!qGuiApp)
        return false;
    const QString platform = QGuiApplication::platformName();
#if ZORBEL_HAVE_XCB
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        return connection && x11_window_manager_maximises(connection);
    }
#endif
    // A Wayland compositor and the desktops of other systems maximise; the offscreen, VNC and
    // frame-buffer platforms have nobody who would.
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("windows")
           || platform == QLatin1String("cocoa");
}

QRect fenster_rechteck(QSize design, const QRect& available, bool maximised_by_window_manager)
{
    if (!maximised_by_window_manager)
        return available;
    QRect restored(QPoint(0, 0), design.boundedTo(available.size()));
    restored.moveCenter(available.center());
    return restored;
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
    // Set before the window is mapped, so that it comes up at its final size and scale and
    // whatever it draws when shown is drawn so.
    update_scale(window);
    window->setGeometry(fenster_rechteck(design, screen->availableGeometry(), fensterverwaltung_maximiert()));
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
    default: return false;
    }
}

void nach_vorn(QWidget* window)
{
    // The offscreen platform keeps no stack of windows. A window shown is activated by the
    // showing itself.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
}

void maximiert_pruefen(QWidget* window)
{
    // Long enough for a window manager to answer the request to maximise that came with the
    // showing. Weston's maximises a dialog only when asked once it is mapped, and at times
    // only at the second asking.
    for (const int wartezeit_ms : {300, 1000})
        QTimer::singleShot(wartezeit_ms, window, [window] {
            if (!window->isVisible() || window->isFullScreen() || !window->screen())
                return;
            // The window's state is no proof: it keeps the maximised state it asked for, and
            // weston's window manager leaves that in place for a dialog it does not maximise. A
            // maximised window lies inside the room, across its whole width (a desktop panel the
            // screen does not report may take some of the height).
            const QRect room = window->screen()->availableGeometry();
            const QRect framed = window->frameGeometry();
            if (room.contains(framed) && framed.width() >= room.width())
                return;
            // Asked anew: the state is set afresh, which a window manager sees as a new request.
            window->setWindowState(Qt::WindowNoState);
            window->setWindowState(Qt::WindowMaximized);
        });
}

namespace {

class alt_filter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A control that takes typed text takes input methods.
        return event->type() == QEvent::KeyPress && watched->isWidgetType()
               && static_cast<QWidget*>(watched)->testAttribute(Qt::WA_InputMethodEnabled)
               && alt_zeichen(static_cast<const QKeyEvent&>(*event));
    }
};

}  // namespace

bool alt_zeichen(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key.text().isEmpty()
           && key.text().front().isPrint();
}

void alt_zeichen_abfangen()
{
    static QObject* filter = nullptr;
    QCoreApplication* application = QCoreApplication::instance();
    if (filter || !application)
        return;
    // Access keys are handled before a key reaches any filter, so they still press their buttons.
    filter = new alt_filter(application);
    application->installEventFilter(filter);
}

modul_dialog::modul_dialog(QWidget* parent, const char* name, const char* caption, QSize design)
    : QDialog(parent), design_(design)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromLatin1(caption));
    // A dialog offers no maximising by default, and window managers that obey the hints
    // (weston's, and others that read _MOTIF_WM_HINTS) would then keep it at its design size.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(design_);
    setWindowState(Qt::WindowMaximized);
    fit_to_screen(this, design_);
    alt_zeichen_abfangen();
}

void modul_dialog::steuerelemente_bauen()
{
    if (gebaut_)
        return;
    // Set first: a control created by bauen() may already ask the window for its controls.
    gebaut_ = true;
    bauen();
    // Controls built while the window is scaled are placed at its scale already; surfaces
    // take it from here.
    if (scale_of(this) != 1.0)
        apply_scale(this, scale_of(this));
}

void modul_dialog::setVisible(bool visible)
{
    // show(), exec(), open() and showMaximized() all pass through here.
    if (visible)
        steuerelemente_bauen();
    QDialog::setVisible(visible);
    if (visible) {
        nach_vorn(this);
        maximiert_pruefen(this);
    } else {
        release_backing_store(this);
    }
}

bool modul_dialog::event(QEvent* event)
{
    const bool done = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !isVisible()) {
        QWidget* open = QApplication::activeModalWidget();
        if (open && open != this && open->isVisible())
            open->activateWindow();
    }
    return done;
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
