#include "surface/canvas_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "surface/painter_surface.h"
#include "surface/recording_surface.h"

namespace {

// The image grows in steps of this many pixels, so that a line of typed characters does not
// copy it at every key.
constexpr int growth_step = 64;

int rounded_up(int value, int limit) { return std::min(limit, (value + growth_step - 1) / growth_step * growth_step); }

}  // namespace

class canvas_widget::window_surface final : public painter_surface {
public:
    explicit window_surface(canvas_widget& owner) : painter_surface(std::string(courier_new), 16), owner_(owner) {}

    // A fill of one colour that the image is known to show: cleared when something else is
    // drawn over it or the image is made anew.
    void forget_fill() { filled_area_ = QRectF(); }

protected:
    // A painter per operation: the image must be free again when the paint event shows it
    // or a resize replaces it.
    QPainter* begin_drawing() override
    {
        owner_.fit_image();
        // A surface not yet given a size has nothing to draw on.
        if (owner_.size().isEmpty())
            return nullptr;
        owner_.reach_to(QRect(0, 0, 1, 1));
        painter_.emplace(&owner_.image_);
        owner_.begin_painter(*painter_);
        return &*painter_;
    }
    QPainter* make_room(QPainter* painter, const QRectF& area) override
    {
        const QRect needed = area.toAlignedRect();
        if (QRect(QPoint(0, 0), owner_.reach_).contains(needed.intersected(QRect(QPoint(0, 0), owner_.design_size()))))
            return painter;
        painter_.reset();
        owner_.reach_to(needed);
        painter_.emplace(&owner_.image_);
        owner_.begin_painter(*painter_);
        return &*painter_;
    }
    // Only the area an operation touched is shown anew: a key in the typing window changes a
    // few characters, and repainting the whole window for each would cost more than the key.
    void end_drawing(const QRectF& touched) override
    {
        painter_.reset();
        if (touched.isEmpty())
            return;
        if (filled_area_.intersects(touched))
            forget_fill();
        owner_.update(owner_.to_widget(touched).adjusted(-1, -1, 1, 1));
    }
    bool shows_filled(const QRectF& area, rgb colour) const override
    {
        return !filled_area_.isEmpty() && colour == filled_colour_ && filled_area_.contains(area);
    }
    void filled(const QRectF& area, rgb colour) override
    {
        filled_area_ = area;
        filled_colour_ = colour;
    }
    void caret_changed() override
    {
        owner_.update(shown_caret_);
        const caret_state& now = caret();
        shown_caret_ = owner_.to_widget(QRectF(now.x, now.y, now.width, now.height));
        owner_.update(shown_caret_);
    }

private:
    canvas_widget& owner_;
    std::optional<QPainter> painter_;
    QRect shown_caret_;
    QRectF filled_area_;
    rgb filled_colour_;
};

canvas_widget::canvas_widget(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<window_surface>(*this)), canvas_(*surface_)
{
    // The paint event covers every pixel, with the image or the window colour, so Qt need not
    // clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

canvas_widget::~canvas_widget() = default;

surface& canvas_widget::Canvas() { return canvas_; }

void canvas_widget::leeren()
{
    image_ = QImage();
    reach_ = QSize(0, 0);
    image_zoom_ = zoom_;
    surface_->forget_fill();
    update();
}

void canvas_widget::set_zoom(double zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    surface_->forget_fill();
    fit_image();
    update();
}

QRect canvas_widget::to_widget(const QRectF& design) const
{
    if (zoom_ == 1.0)
        return design.toAlignedRect();
    return QRectF(design.x() * zoom_, design.y() * zoom_, design.width() * zoom_, design.height() * zoom_)
        .toAlignedRect();
}

QSize canvas_widget::design_size() const
{
    if (zoom_ == 1.0)
        return size();
    return {static_cast<int>(std::ceil(width() / zoom_)), static_cast<int>(std::ceil(height() / zoom_))};
}

QSize canvas_widget::image_pixels(QSize design, qreal ratio) const
{
    if (zoom_ == 1.0)
        return design * ratio;
    return {static_cast<int>(std::ceil(design.width() * zoom_ * ratio)),
            static_cast<int>(std::ceil(design.height() * zoom_ * ratio))};
}

void canvas_widget::begin_painter(QPainter& painter) const
{
    if (zoom_ != 1.0)
        painter.scale(zoom_, zoom_);
}

QRect canvas_widget::drawn_area() const
{
    if (zoom_ == 1.0 || image_.isNull())
        return {QPoint(0, 0), reach_};
    const qreal ratio = image_.devicePixelRatio();
    return {0, 0, static_cast<int>(image_.width() / ratio), static_cast<int>(image_.height() / ratio)};
}

void canvas_widget::set_recorder(recording_surface* recorder) { canvas_.set_mirror(recorder); }

// Grows the image to hold `area` as far as it lies inside the widget; what was drawn stays
// where it was. On a high-density screen the image has the screen's pixels, while handlers
// keep drawing in the widget's own (logical) pixels.
void canvas_widget::reach_to(const QRect& area)
{
    const QSize room = design_size();
    const QRect inside = area.intersected(QRect(QPoint(0, 0), room));
    if (inside.isEmpty())
        return;
    const QSize wanted(std::max(reach_.width(), rounded_up(inside.right() + 1, room.width())),
                       std::max(reach_.height(), rounded_up(inside.bottom() + 1, room.height())));
    if (wanted == reach_ && !image_.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    QImage grown(image_pixels(wanted, ratio), QImage::Format_RGB32);
    grown.setDevicePixelRatio(ratio);
    grown.fill(palette().color(backgroundRole()));
    if (!image_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(grown);
    reach_ = wanted;
    image_zoom_ = zoom_;
}

// Keeps the image inside the widget, at the screen's ratio and the present zoom: a widget
// that shrank drops what lies outside it now, as a window's client area does. A drawing made
// at another zoom is scaled to this one (and drawn sharp again by the next showing).
void canvas_widget::fit_image()
{
    if (image_.isNull()) {
        image_zoom_ = zoom_;
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize kept = reach_.boundedTo(design_size());
    if (kept == reach_ && image_.devicePixelRatio() == ratio && image_zoom_ == zoom_)
        return;
    surface_->forget_fill();
    if (kept.isEmpty()) {
        image_ = QImage();
        reach_ = QSize(0, 0);
        return;
    }
    QImage fitted(image_pixels(kept, ratio), QImage::Format_RGB32);
    fitted.setDevicePixelRatio(ratio);
    fitted.fill(palette().color(backgroundRole()));
    QPainter painter(&fitted);
    if (image_zoom_ == zoom_) {
        painter.drawImage(QPointF(0, 0), image_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF shown = QSizeF(image_.size()) / image_.devicePixelRatio() * (zoom_ / image_zoom_);
        painter.drawImage(QRectF(QPointF(0, 0), shown), image_);
    }
    painter.end();
    image_ = std::move(fitted);
    reach_ = kept;
    image_zoom_ = zoom_;
}

// The caret inverts what lies under it, as a solid Windows caret does; it is painted over the
// image, never into it, so moving it leaves nothing behind.
void canvas_widget::paint_caret(QPainter& painter) const
{
    const caret_state& caret = surface_->caret();
    if (!caret.visible || caret.width <= 0 || caret.height <= 0)
        return;
    const QRect bar = to_widget(QRectF(caret.x, caret.y, caret.width, caret.height));
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(bar, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage canvas_widget::drawing() const
{
    const_cast<canvas_widget*>(this)->fit_image();
    const qreal ratio = devicePixelRatioF();
    QImage whole(size() * ratio, QImage::Format_RGB32);
    if (whole.isNull())
        return whole;
    whole.setDevicePixelRatio(ratio);
    whole.fill(palette().color(backgroundRole()));
    if (!image_.isNull()) {
        QPainter painter(&whole);
        painter.drawImage(QPointF(0, 0), image_);
    }
    return whole;
}

QImage canvas_widget::picture() const
{
    QImage shown = drawing();
    QPainter painter(&shown);
    paint_caret(painter);
    return shown;
}

// Only the rectangles asked for, each copied from the image or filled with the window colour:
// a key asks for a few small ones on a surface as large as the screen.
void canvas_widget::paintEvent(QPaintEvent* event)
{
    fit_image();
    QPainter painter(this);
    const QRect drawn = drawn_area();
    const qreal ratio = image_.devicePixelRatio();
    const QColor background = palette().color(backgroundRole());
    for (const QRect& asked : event->region()) {
        const QRect from_image = asked.intersected(drawn);
        if (!from_image.isEmpty())
            painter.drawImage(from_image, image_,
                              QRectF(from_image.topLeft() * ratio, QSizeF(from_image.size()) * ratio));
        for (const QRect& rest : QRegion(asked).subtracted(drawn))
            painter.fillRect(rest, background);
    }
    paint_caret(painter);
}

void canvas_widget::resizeEvent(QResizeEvent*)
{
    // A fill recorded before may have been cut by the old size.
    surface_->forget_fill();
    fit_image();
}
