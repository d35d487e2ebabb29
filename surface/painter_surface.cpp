#include "surface/painter_surface.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "surface/canvas_widget.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"

namespace {

QColor qt_colour(rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

painter_surface::painter_surface(std::string face, int font_height)
    : font_face_(std::move(face)), font_height_(font_height)
{
}

void painter_surface::reset_context()
{
    mode_ = map_mode::MM_TEXT;
    current_x_ = current_y_ = 0;
    measured_ = nullptr;
    forget_device_state();
}

void painter_surface::forget_device_state()
{
    font_.reset();
    metrics_.reset();
    line_pen_.reset();
}

void painter_surface::measure(const QPaintDevice& device)
{
    if (measured_ == &device)
        return;
    measured_ = &device;
    per_unit_x_ = device.logicalDpiX() / 254.0;
    per_unit_y_ = device.logicalDpiY() / 254.0;
    forget_device_state();
}

// The one place where logical units become device pixels. MM_LOMETRIC: 0.1 mm per unit,
// origin at the top-left corner of the printable area (the painter's origin on a printer
// that is not set to full page), y growing upwards, so y is negated rather than mirrored
// with a painter transform, which would mirror text too. MM_TEXT: device pixels, y down.
QPointF painter_surface::to_device(int x, int y) const
{
    if (mode_ == map_mode::MM_TEXT)
        return {double(x), double(y)};
    return {x * per_unit_x_, -y * per_unit_y_};
}

double painter_surface::device_units(int length) const
{
    if (mode_ == map_mode::MM_TEXT)
        return length;
    return length * per_unit_y_;
}

const QFont& painter_surface::device_font()
{
    if (!font_)
        font_ = cell_font(font_face_, device_units(font_height_), font_bold_);
    return *font_;
}

const QFontMetricsF& painter_surface::device_metrics()
{
    if (!metrics_)
        metrics_.emplace(device_font(), measured_);
    return *metrics_;
}

// Width 0 is Qt's cosmetic pen: one device pixel, as a Windows pen of width 0.
const QPen& painter_surface::line_pen()
{
    if (!line_pen_)
        line_pen_.emplace(qt_colour(pen_colour_), device_units(pen_width_), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return *line_pen_;
}

// Every text is placed by the top-left corner of its cell (TA_LEFT), the only alignment the
// program draws with.
void painter_surface::SetTextAlign(int) {}

void painter_surface::SetMapMode(map_mode mode)
{
    if (mode != mode_)
        forget_device_state();
    mode_ = mode;
}

void painter_surface::set_font_name(std::string_view face)
{
    if (face != font_face_)
        font_.reset(), metrics_.reset();
    font_face_ = face;
}

void painter_surface::set_font_height(int height)
{
    if (height != font_height_)
        font_.reset(), metrics_.reset();
    font_height_ = height;
}

void painter_surface::set_font_colour(rgb colour)
{
    if (colour != font_colour_)
        text_pen_ = QPen(qt_colour(colour));
    font_colour_ = colour;
}

void painter_surface::set_font_bold(bool bold)
{
    if (bold != font_bold_)
        font_.reset(), metrics_.reset();
    font_bold_ = bold;
}

void painter_surface::set_pen_width(int width)
{
    width = std::max(0, width);
    if (width != pen_width_)
        line_pen_.reset();
    pen_width_ = width;
}

void painter_surface::set_pen_colour(rgb colour)
{
    if (colour != pen_colour_) {
        line_pen_.reset();
        dot_brush_ = QBrush(qt_colour(colour));
    }
    pen_colour_ = colour;
}

void painter_surface::set_brush_colour(rgb colour) { brush_colour_ = colour; }

void painter_surface::TextOut(int x, int y, std::string_view text)
{
    QPainter* painter = begin_drawing();
    if (!painter)
        return;
    measure(*painter->device());
    const QFontMetricsF& metrics = device_metrics();
    const QString qtext = from_cp1252(text);
    const double width = metrics.horizontalAdvance(qtext);
    const double ascent = metrics.ascent();
    const double cell = ascent + metrics.descent();
    const QPointF at = to_device(x, y);
    painter = make_room(painter, QRectF(at, QSizeF(width, cell)));

    // The brush is always solid, so the cell is always filled first (opaque text).
    painter->fillRect(QRectF(at, QSizeF(width, cell)), qt_colour(brush_colour_));
    // A painter resolves a font anew each time it is given one, even the same.
    if (painter->font() != *font_)
        painter->setFont(*font_);
    painter->setPen(text_pen_);
    painter->drawText(QPointF(at.x(), at.y() + ascent), qtext);
    end_drawing(QRectF(at, QSizeF(width, cell)));
}

void painter_surface::MoveTo(int x, int y)
{
    current_x_ = x;
    current_y_ = y;
}

// A dot as wide as the pen, drawn as a filled circle: Qt's raster engine draws nothing at
// all for a zero-length line, whatever its cap (its PDF engine does draw the round dot).
void painter_surface::dot(QPainter& painter, QPointF at, double width)
{
    if (width <= 1.0) {
        painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), qt_colour(pen_colour_));
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot_brush_);
    painter.drawEllipse(at, width / 2, width / 2);
}

void painter_surface::LineTo(int x, int y)
{
    const int from_x = std::exchange(current_x_, x);
    const int from_y = std::exchange(current_y_, y);
    QPainter* painter = begin_drawing();
    if (!painter)
        return;
    measure(*painter->device());
    const double width = device_units(pen_width_);
    const QPointF to = to_device(x, y);
    const double reach = std::max(1.0, width);
    const QRectF touched = QRectF(to_device(from_x, from_y), to).normalized().adjusted(-reach, -reach, reach, reach);
    painter = make_room(painter, touched);
    if (from_x == x && from_y == y) {
        dot(*painter, to, width);
    } else {
        painter->setPen(line_pen());
        painter->drawLine(to_device(from_x, from_y), to);
    }
    end_drawing(touched);
}

// The outline lies inside the rectangle: the area from (x1, y1) up to, not including,
// (x2, y2) is filled with the pen colour and, inside a frame as wide as the pen, with the
// brush. A 1-pixel pen on a window thus covers the pixels Windows' Rectangle covers, and
// the rectangle's outer edges on a page are exactly the coordinates given.
void painter_surface::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter* painter = begin_drawing();
    if (!painter)
        return;
    measure(*painter->device());
    const QRectF outer = QRectF(to_device(x1, y1), to_device(x2, y2)).normalized();
    const double frame = std::max(1.0, device_units(pen_width_));
    const QRectF inner = outer.adjusted(frame, frame, -frame, -frame);
    const bool has_inner = inner.width() > 0 && inner.height() > 0;
    const bool one_colour = !has_inner || brush_colour_ == pen_colour_;
    if (one_colour && shows_filled(outer, pen_colour_)) {
        end_drawing(QRectF());
        return;
    }
    painter = make_room(painter, outer);
    painter->fillRect(outer, qt_colour(pen_colour_));
    if (has_inner)
        painter->fillRect(inner, qt_colour(brush_colour_));
    end_drawing(outer);
    if (one_colour)
        filled(outer, pen_colour_);
}

void painter_surface::CreateCaret(int width, int height)
{
    // A new caret replaces the old one and, as on Windows, starts hidden.
    caret_.width = width;
    caret_.height = height;
    caret_.created = true;
    caret_.visible = false;
    caret_changed();
}

void painter_surface::SetCaretPos(int x, int y)
{
    caret_.x = x;
    caret_.y = y;
    caret_changed();
}

void painter_surface::ShowCaret()
{
    caret_.visible = caret_.created;
    caret_changed();
}

void painter_surface::Beep() { QApplication::beep(); }
