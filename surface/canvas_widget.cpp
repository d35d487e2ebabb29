#include "surface/canvas_widget.h"

#include <QPainter>

#include "surface/recording_surface.h"

// Placeholder backend: records, draws nothing yet.
class canvas_widget::painter_surface : public recording_surface {
public:
    recording_surface* recorder = nullptr;
};

canvas_widget::canvas_widget(QWidget* parent) : QWidget(parent), surface_(std::make_unique<painter_surface>()) {}
canvas_widget::~canvas_widget() = default;
surface& canvas_widget::Canvas() { return *surface_; }
void canvas_widget::set_recorder(recording_surface* recorder) { surface_->recorder = recorder; }
QImage canvas_widget::picture() const { return const_cast<canvas_widget*>(this)->grab().toImage(); }
void canvas_widget::paintEvent(QPaintEvent*) {}
void canvas_widget::resizeEvent(QResizeEvent*) {}
void set_beep_hook(std::function<void()>) {}
