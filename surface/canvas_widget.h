#pragma once
// A window surface: a widget whose handlers draw whenever a key or click comes, not only in
// the paint event. Drawing goes into a backing image of the widget's own; the paint event
// shows that image and, above it, the caret. What a handler drew stays until something is
// drawn over it, also after the window was covered.
//
// Use it as a paint box (`ribox`, `varbox`) or, lowered behind the other controls, as the
// client area of a window. Coordinates are pixels of this widget (MM_TEXT). Until something
// is drawn, the widget shows its window colour (that of its parent, as a paint box does).
//
// The image holds only the part of the widget that drawing has reached, from the top-left
// corner on, and grows with it: a window's surface fills the screen behind its controls,
// while its handlers draw in a corner of it; the rest shows the window colour.
//
// A window scaled down to fit a small screen shows its surfaces zoomed by the same factor:
// handlers keep drawing in the coordinates of the design, and the drawing, the caret and every
// repainted rectangle are scaled on the way to the screen.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <memory>

#include "surface/mirrored_surface.h"
#include "surface/surface.h"

class recording_surface;

class canvas_widget : public QWidget {
    Q_OBJECT
public:
    explicit canvas_widget(QWidget* parent = nullptr);
    ~canvas_widget() override;

    // The surface the handlers draw on.
    [[nodiscard]] surface& Canvas();

    // Back to the bare window colour, as the system shows a window anew: the widget keeps its
    // picture while its window is hidden, and a window that is shown again must not show
    // what an earlier showing drew.
    void leeren();

    // Tests: every operation is also recorded here (nullptr stops it).
    void set_recorder(recording_surface* recorder);
    // Tests: what the widget shows now, drawing and caret.
    [[nodiscard]] QImage picture() const;
    // Tests: the drawing alone, without the caret.
    [[nodiscard]] QImage drawing() const;
    // Tests: the part of the widget the image holds (the rest shows the window colour).
    [[nodiscard]] QRect drawn_area() const;

    // Draws at `zoom` times the design's size (1: as designed). What was drawn before is
    // scaled with it.
    void set_zoom(double zoom);
    [[nodiscard]] double zoom() const { return zoom_; }
    // A rectangle of the design's coordinates in the widget's own.
    [[nodiscard]] QRect to_widget(const QRectF& design) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class window_surface;
    friend class window_surface;
    void fit_image();
    void reach_to(const QRect& area);
    void paint_caret(QPainter& painter) const;
    // The widget's size in the design's coordinates.
    [[nodiscard]] QSize design_size() const;
    // The image's pixels for an area of the design's size at the present zoom and ratio.
    [[nodiscard]] QSize image_pixels(QSize design, qreal ratio) const;
    void begin_painter(QPainter& painter) const;

    // The image covers the design's coordinates from (0, 0) to `reach_`, at the present zoom
    // and the screen's ratio of device pixels; `image_zoom_` is the zoom it was drawn at.
    QImage image_;
    QSize reach_{0, 0};
    double zoom_ = 1.0;
    double image_zoom_ = 1.0;
    std::unique_ptr<window_surface> surface_;
    mirrored_surface canvas_;
};
