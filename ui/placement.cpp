/*
 * Scales a window's controls to fit its screen while keeping their unscaled design. Each control
 * stores its design rectangle and design font as dynamic properties, and the window stores its
 * need and current scale the same way. place, place_at and set_design_font record the design and
 * draw it at scale_of. fit_to_screen stores the need and attaches one scale_watch, whose filter
 * calls update_scale when the window is shown, moved, resized or changes screen. update_scale
 * derives the scale from the screen's available room less the window frame; only when the scale
 * differs does apply_scale redraw the window's controls, after which the watch reports the change.
 */
#include "ui/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>

#include "surface/canvas_widget.h"

namespace {

// Kept on the widgets themselves, so that a control created while its window is scaled
// already knows both its design and how it is drawn.
constexpr const char* design_place_key = "zorbel_design_place";
constexpr const char* design_font_key = "zorbel_design_font";
constexpr const char* text_width_key = "zorbel_text_width";
constexpr const char* scale_key = "zorbel_scale";
constexpr const char* need_key = "zorbel_need";

int scaled_edge(int design, double f) { return static_cast<int>(std::lround(design * f)); }

void widen_to_text(QWidget* label)
{
    const QSize needed = label->sizeHint();
    const QRect design = label->property(design_place_key).toRect();
    const QRect now = label->geometry();
    // Only grows a label, never shrinks it. A design of width 0 and height 0, such as {72, 16, 0,
    // 0}, takes the whole size hint. A design with a height keeps the current height and widens
    // only when the text needs more than the scaled table width.
    if (needed.width() > now.width() || design.height() <= 0)
        label->resize(std::max(needed.width(), now.width()), design.height() > 0 ? now.height() : needed.height());
}

void set_geometry(QWidget* widget, const QRect& design)
{
    widget->setProperty(design_place_key, design);
    // The design is stored before drawing so that a later apply_scale can redraw from it. The text
    // width check follows setGeometry because the scaled width is the floor it widens from.
    widget->setGeometry(scaled(design, scale_of(widget)));
    if (widget->property(text_width_key).toBool())
        widen_to_text(widget);
}

// A frame a window manager puts around a window is not known before the window is mapped;
// the frame of the window shown last stands in for it, as one window manager frames all
// windows alike.
QMargins known_frame;

QMargins frame_of(const QWidget* window)
{
    // Only a visible window with a native handle has a real frame geometry. Otherwise the shared
    // last frame is returned, which starts as zero margins.
    if (window->isVisible() && window->windowHandle()) {
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        // A window not yet framed reports none; the last frame seen stays the better guess.
        if (!frame.isNull())
            known_frame = frame;
    }
    return known_frame;
}

// Watches a window for what may change the room it has: its showing, a frame that comes
// after it, a move to another screen.
class scale_watch final : public QObject {
public:
    // The watch is parented to the window it filters, so it is deleted with that window.
    scale_watch(QWidget* window, std::function<void()> changed) : QObject(window), changed_(std::move(changed))
    {
        setObjectName(QStringLiteral("zorbel_scale_watch"));
        window->installEventFilter(this);
    }
    void set_changed(std::function<void()> changed) { changed_ = std::move(changed); }
    void report() const
    {
        if (changed_)
            changed_();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ScreenChangeInternal:
            if (watched == parent())
                update_scale(static_cast<QWidget*>(watched));
            break;
        default: break;
        }
        // Returning false lets every event reach the window unchanged. The parent check above
        // keeps events of any other watched object from rescaling.
        return false;
    }

private:
    std::function<void()> changed_;
};

scale_watch* watch_of(const QWidget* window)
{
    // The watch is found by object name among direct children only, so repeated fit_to_screen
    // calls reuse one watch instead of adding a second filter.
    return window->findChild<scale_watch*>(QStringLiteral("zorbel_scale_watch"), Qt::FindDirectChildrenOnly);
}

}  // namespace

double scale_of(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    const QVariant f = window ? window->property(scale_key) : QVariant();
    // A null widget, a widget without a window and a window that was never scaled all give 1.
    return f.isValid() ? f.toDouble() : 1.0;
}

QRect scaled(const QRect& design, double f)
{
    // At exactly 1.0, which fitting_scale returns whenever the need fits, the rectangle passes
    // through without rounding.
    if (f == 1.0)
        return design;
    const int left = scaled_edge(design.left(), f);
    const int top = scaled_edge(design.top(), f);
    // Width and height come from the rounded right and bottom edges, not from the scaled size. At
    // f 0.9 the design {24, 64, 297, 170} gets left 22 and right round(288.9) = 289, so width 267.
    // A control designed at x 321 also gets left 289, so the two still touch.
    return {left, top, scaled_edge(design.left() + design.width(), f) - left,
            scaled_edge(design.top() + design.height(), f) - top};
}

void place(QWidget* widget, const platz& p) { set_geometry(widget, QRect(p.left, p.top, p.width, p.height)); }

void place_at(QWidget* widget, int left, int top)
{
    // Where no design place was stored, the current geometry, possibly already scaled, supplies
    // the design size.
    const platz now = design_place(widget);
    set_geometry(widget, QRect(left, top, now.width, now.height));
}

platz design_place(const QWidget* widget)
{
    const QVariant stored = widget->property(design_place_key);
    const QRect r = stored.isValid() ? stored.toRect() : widget->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

QFont scaled_font(const QFont& design, double f)
{
    if (f == 1.0)
        return design;
    QFont font = design;
    // A pixel size scales, is rounded and has a floor of 8: 11 px at f 0.5 gives round(5.5) = 6,
    // which is raised to 8. A point size scales unrounded with a floor of 6 points. A font with
    // neither size stays as it is.
    if (design.pixelSize() > 0)
        font.setPixelSize(std::max(smallest_font_pixels, scaled_edge(design.pixelSize(), f)));
    else if (design.pointSizeF() > 0)
        font.setPointSizeF(std::max(smallest_font_pixels * 0.75, design.pointSizeF() * f));
    return font;
}

void set_design_font(QWidget* widget, const QFont& font)
{
    widget->setProperty(design_font_key, font);
    widget->setFont(scaled_font(font, scale_of(widget)));
}

void keep_text_width(QWidget* label)
{
    label->setProperty(text_width_key, true);
    // Widens at once only when a design place is already recorded; otherwise set_geometry widens
    // the label when it is placed.
    if (label->property(design_place_key).isValid())
        widen_to_text(label);
}

double fitting_scale(QSize need, QSize room)
{
    // An empty need or room gives 1, so a missing screen size never yields a zero or infinite
    // scale.
    if (need.isEmpty() || room.isEmpty())
        return 1.0;
    // The smaller ratio decides, capped at 1 so that a larger screen never enlarges. Need 1051x748
    // in room 1366x700 gives min(1, 1.300, 0.936) = 0.936.
    return std::min({1.0, double(room.width()) / need.width(), double(room.height()) / need.height()});
}

void fit_to_screen(QWidget* window, QSize need, std::function<void()> changed)
{
    // Only records the need and the callback. The scale is computed later, when the watch sees the
    // window shown, moved, resized or changing screen.
    window->setProperty(need_key, need);
    if (scale_watch* watch = watch_of(window))
        watch->set_changed(std::move(changed));
    else
        new scale_watch(window, std::move(changed));
}

void update_scale(QWidget* window)
{
    const QSize need = window->property(need_key).toSize();
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (need.isEmpty() || !screen)
        return;
    // Subtracting the margins shrinks the available area by the frame on each side, so the need is
    // compared with the room left for the client area.
    const QRect room = screen->availableGeometry() - frame_of(window);
    const double f = fitting_scale(need, room.size());
    // Stopping on an unchanged scale keeps moves and resizes within one screen from redrawing
    // every control and from calling changed.
    if (f == scale_of(window))
        return;
    apply_scale(window, f);
    if (const scale_watch* watch = watch_of(window))
        watch->report();
}

void apply_scale(QWidget* window, double f)
{
    window->setProperty(scale_key, f);
    // findChildren is recursive and also finds widgets of child windows. The w->window() checks
    // below skip those widgets, because they keep their own window's scale.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    // Fonts first: a label that takes the width of its text measures it in its new font.
    for (QWidget* w : std::as_const(widgets)) {
        const QVariant font = w->property(design_font_key);
        if (font.isValid() && w->window() == window)
            w->setFont(scaled_font(font.value<QFont>(), f));
    }
    for (QWidget* w : std::as_const(widgets)) {
        // The window itself is never placed from a design rectangle; only its font was scaled
        // above.
        if (w->window() != window || w == window)
            continue;
        const QVariant design = w->property(design_place_key);
        if (design.isValid())
            set_geometry(w, design.toRect());
        // Canvas widgets also receive the scale as their zoom, after any stored design place is
        // redrawn.
        if (auto* canvas = qobject_cast<canvas_widget*>(w))
            canvas->set_zoom(f);
    }
}
