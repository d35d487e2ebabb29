#pragma once
// The drawing operations on a QPainter: one implementation shared by the window surface (a
// backing image), the default printer and the PDF file the tests print to, so what a test
// measures on a PDF is what the printer gets.
//
// The surface keeps the Windows-style state (map mode, font, pen, brush, current point,
// caret) itself and applies it to the painter in each operation; an owner only says which
// painter an operation draws on. The Qt font, its metrics and the pens are made once per
// change of state or device, not once per operation: a page draws thousands of lines with
// one pen, and making a pen or resolving a font for each would cost more than drawing it.

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>

#include "surface/surface.h"

class QPainter;
class QPaintDevice;

struct caret_state {
    int width = 0, height = 0;
    int x = 0, y = 0;
    bool created = false;
    bool visible = false;
};

class painter_surface : public surface {
public:
    // The font a fresh surface starts with; its colour is black.
    painter_surface(std::string face, int font_height);

    void SetMapMode(map_mode mode) override;
    void SetTextAlign(int align) override;
    void set_font_name(std::string_view face) override;
    void set_font_height(int height) override;
    void set_font_colour(rgb colour) override;
    void set_font_bold(bool bold) override;
    void set_pen_width(int width) override;
    void set_pen_colour(rgb colour) override;
    void set_brush_colour(rgb colour) override;
    void TextOut(int x, int y, std::string_view text) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void CreateCaret(int width, int height) override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void Beep() override;

    [[nodiscard]] const caret_state& caret() const { return caret_; }

protected:
    // A new device context: map mode and current point start afresh, while font, pen and
    // brush stay (as the printer's do from one document to the next).
    void reset_context();

    // The painter the next drawing operation draws on, or nullptr when there is nothing to
    // draw on (a printer outside a document).
    virtual QPainter* begin_drawing() = 0;
    // Before an operation draws, with the device area it will touch: an owner whose device
    // grows with what is drawn on it makes room there and hands back the painter to use.
    virtual QPainter* make_room(QPainter* painter, const QRectF& area)
    {
        (void)area;
        return painter;
    }
    // After every drawing operation, with the device area it may have changed (empty when it
    // drew nothing).
    virtual void end_drawing(const QRectF& touched) { (void)touched; }
    // A rectangle of one colour (its pen as its brush) is drawn only where the owner does not
    // know the area to show that colour already: clearing a clear box changes no pixel, and
    // showing it anew would cost a repaint for nothing.
    virtual bool shows_filled(const QRectF& area, rgb colour) const
    {
        (void)area;
        (void)colour;
        return false;
    }
    // After a rectangle of one colour was drawn.
    virtual void filled(const QRectF& area, rgb colour)
    {
        (void)area;
        (void)colour;
    }
    // After every change of the caret.
    virtual void caret_changed() {}

private:
    // Device pixels per 0.1 mm, asked of the device once per document: a printer answers it
    // through its print engine, which costs more than the drawing.
    void measure(const QPaintDevice& device);
    QPointF to_device(int x, int y) const;
    double device_units(int length) const;
    // The font on the measured device, made when first needed after a change.
    const QFont& device_font();
    const QFontMetricsF& device_metrics();
    // The pen lines are drawn with, in device units, made when first needed after a change.
    const QPen& line_pen();
    void dot(QPainter& painter, QPointF at, double width);
    // Font, metrics and line pen depend on the map mode and the device.
    void forget_device_state();

    const QPaintDevice* measured_ = nullptr;
    double per_unit_x_ = 1, per_unit_y_ = 1;
    map_mode mode_ = map_mode::MM_TEXT;
    std::string font_face_;
    int font_height_;
    rgb font_colour_ = colour::black;
    bool font_bold_ = false;
    int pen_width_ = 1;
    rgb pen_colour_ = colour::black;
    rgb brush_colour_ = colour::white;
    int current_x_ = 0, current_y_ = 0;
    caret_state caret_;

    std::optional<QFont> font_;
    std::optional<QFontMetricsF> metrics_;
    std::optional<QPen> line_pen_;
    QPen text_pen_{QColor(0, 0, 0)};
    QBrush dot_brush_{QColor(0, 0, 0)};
};
