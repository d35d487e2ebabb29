#include "surface/canvas_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <optional>

#include "surface/painter_surface.h"
#include "surface/recording_surface.h"

class canvas_widget::window_surface final : public painter_surface {
public:
    explicit window_surface(canvas_widget& owner) : painter_surface("courier new", 16), owner_(owner) {}

protected:
    // A painter per operation: the image must be free again when the paint event shows it
    // or a resize replaces it.
    QPainter* begin_drawing() override
    {
        owner_.fit_image();
        // A surface not yet given a size has nothing to draw on.
        if (owner_.image_.isNull())
            return nullptr;
        painter_.emplace(&owner_.image_);
        return &*painter_;
    }
    // Only the area an operation touched is shown anew: a key in the typing window changes a
    // few characters, and repainting the whole window for each would cost more than the key.
    void end_drawing(const QRectF& touched) override
    {
        painter_.reset();
        owner_.update(touched.toAlignedRect().adjusted(-1, -1, 1, 1));
    }
    void caret_changed() override
    {
        owner_.update(shown_caret_);
        const caret_state& now = caret();
        shown_caret_ = QRect(now.x, now.y, now.width, now.height);
        owner_.update(shown_caret_);
    }

private:
    canvas_widget& owner_;
    std::optional<QPainter> painter_;
    QRect shown_caret_;
};

canvas_widget::canvas_widget(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<window_surface>(*this)), canvas_(*surface_)
{
    // The paint event covers every pixel with the image, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

canvas_widget::~canvas_widget() = default;

surface& canvas_widget::Canvas() { return canvas_; }

void canvas_widget::leeren()
{
    fit_image();
    image_.fill(palette().color(backgroundRole()));
    update();
}

void canvas_widget::set_recorder(recording_surface* recorder) { canvas_.set_mirror(recorder); }

// Keeps the image as large as the widget; what was drawn stays where it was.
// On a high-density screen the image has the screen's pixels, while handlers keep drawing
// in the widget's own (logical) pixels.
void canvas_widget::fit_image()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (image_.size() == pixels && image_.devicePixelRatio() == ratio)
        return;
    QImage grown(pixels, QImage::Format_RGB32);
    grown.setDevicePixelRatio(ratio);
    grown.fill(palette().color(backgroundRole()));
    if (!image_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(grown);
}

// The caret inverts what lies under it, as a solid Windows caret does; it is painted over the
// image, never into it, so moving it leaves nothing behind.
void canvas_widget::paint_caret(QPainter& painter) const
{
    const caret_state& caret = surface_->caret();
    if (!caret.visible || caret.width <= 0 || caret.height <= 0)
        return;
    const QRect bar(caret.x, caret.y, caret.width, caret.height);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(bar, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage canvas_widget::drawing() const
{
    const_cast<canvas_widget*>(this)->fit_image();
    return image_.copy();
}

QImage canvas_widget::picture() const
{
    QImage shown = drawing();
    QPainter painter(&shown);
    paint_caret(painter);
    return shown;
}

void canvas_widget::paintEvent(QPaintEvent* event)
{
    fit_image();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), image_);
    paint_caret(painter);
}

void canvas_widget::resizeEvent(QResizeEvent*) { fit_image(); }
