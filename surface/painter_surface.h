#pragma once
// The drawing operations on a QPainter: one implementation shared by the window surface (a
// backing image), the default printer and the PDF file the tests print to, so what a test
// measures on a PDF is what the printer gets.
//
// The surface keeps the Windows-style state (map mode, alignment, font, pen, brush, current
// point, caret) itself and applies it to the painter in each operation; an owner only says
// which painter an operation draws on.

#include <QFont>
#include <QPointF>
#include <string>

#include "surface/surface.h"

#include <QRectF>

class QPainter;
class QPaintDevice;

// Text alignment flags beyond TA_LEFT, with their Windows values.
inline constexpr int TA_RIGHT = 2;
inline constexpr int TA_CENTER = 6;
inline constexpr int TA_BOTTOM = 8;
inline constexpr int TA_BASELINE = 24;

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

    // Every operation is passed on to this surface too (tests); nullptr stops it.
    void set_mirror(surface* mirror) { mirror_ = mirror; }

    [[nodiscard]] const caret_state& caret() const { return caret_; }
    [[nodiscard]] map_mode mode() const { return mode_; }

protected:
    // A new device context: map mode, alignment and current point start afresh, while font,
    // pen and brush stay (as the printer's do from one document to the next).
    void reset_context();

    // The painter the next drawing operation draws on, or nullptr when there is nothing to
    // draw on (a printer outside a document).
    virtual QPainter* begin_drawing() = 0;
    // After every drawing operation, with the device area it may have changed.
    virtual void end_drawing(const QRectF& touched) { (void)touched; }
    // After every change of the caret.
    virtual void caret_changed() {}

private:
    // Device pixels per 0.1 mm, asked of the device once per document: a printer answers it
    // through its print engine, which costs more than the drawing.
    void measure(const QPaintDevice& device);
    QPointF to_device(int x, int y) const;
    double device_units(int length) const;
    QFont device_font() const;
    void dot(QPainter& painter, QPointF at, double width) const;

    surface* mirror_ = nullptr;
    const QPaintDevice* measured_ = nullptr;
    double per_unit_x_ = 1, per_unit_y_ = 1;
    map_mode mode_ = map_mode::MM_TEXT;
    int align_ = TA_LEFT;
    std::string font_face_;
    int font_height_;
    rgb font_colour_ = colour::black;
    bool font_bold_ = false;
    int pen_width_ = 1;
    rgb pen_colour_ = colour::black;
    rgb brush_colour_ = colour::white;
    int current_x_ = 0, current_y_ = 0;
    caret_state caret_;
};

// The beep of every surface: the system's sound, or the test hook set with set_beep_hook.
void system_beep();
