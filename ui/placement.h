#pragma once
// Where a control sits: left, top, width and height in pixels, relative to its window's
// client area or to the panel that holds it. Every window keeps one table of these.
//
// A window whose design does not fit the room its screen gives it is shown scaled down as a
// whole: every control keeps its place from the table (its design place) and its design
// font, and both are drawn at the window's scale, f = min(1, room / need). At or above the
// design size f is 1 and every control stands exactly where its table puts it.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

struct platz {
    int left, top, width, height;
};

// The scale of the window the widget belongs to (1 until the window is scaled).
[[nodiscard]] double scale_of(const QWidget* widget);

// A rectangle of the design at scale f: each edge rounded on its own, so that neighbouring
// controls stay neighbours. At f == 1 the rectangle itself.
[[nodiscard]] QRect scaled(const QRect& design, double f);
[[nodiscard]] inline QRect scaled(const platz& p, double f)
{
    return scaled(QRect(p.left, p.top, p.width, p.height), f);
}

// Puts a control at its design place, drawn at its window's scale.
void place(QWidget* widget, const platz& p);

// Moves a control to another design position; it keeps its design size.
void place_at(QWidget* widget, int left, int top);

// The design place of a control (its current geometry where none was given).
[[nodiscard]] platz design_place(const QWidget* widget);

// Gives a widget its design font, drawn at its window's scale: the pixel size shrinks with
// the scale, rounded, never below `smallest_font_pixels`.
void set_design_font(QWidget* widget, const QFont& font);
inline constexpr int smallest_font_pixels = 8;
[[nodiscard]] QFont scaled_font(const QFont& design, double f);

// A label whose text decides its width where the table's width is smaller (and its height
// where the table gives none): the width from the table is a floor, so that a face a few
// pixels wider than the one measured with never cuts the text short.
void keep_text_width(QWidget* label);

// The scale at which `need` fits into `room`: never above 1.
[[nodiscard]] double fitting_scale(QSize need, QSize room);

// A window that scales itself to fit the room of the screen it is on: when it is placed and
// shown and whenever it moves to another screen. `need` is the area of its client area that
// its controls and drawings take; `changed` runs after each change of scale (for what the
// window sizes itself, such as a drawing surface larger than the window).
void fit_to_screen(QWidget* window, QSize need, std::function<void()> changed = {});

// Scales the window now for the screen it is on (or will be shown on).
void update_scale(QWidget* window);

// Draws the window and all its controls at scale f.
void apply_scale(QWidget* window, double f);
