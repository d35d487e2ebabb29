#pragma once
// The drawing operations the program draws pages and windows with, under their Windows
// names. Pages are drawn in MM_LOMETRIC: 0.1 mm units, origin at the top-left corner of the
// printable area, y growing upwards (so positions down the page are negative). Windows are
// drawn in MM_TEXT: pixels, y growing downwards. A text position is always the top-left
// corner of the text cell.
//
// Backends: recording_surface (tests), the QPainter surface for windows and paint boxes,
// and the printer's page.

#include <cstdint>
#include <string_view>

enum class map_mode { MM_TEXT, MM_LOMETRIC };

// The fixed-pitch face of every page and of the typing window's boxes.
inline constexpr std::string_view courier_new = "courier new";

inline constexpr int TA_LEFT = 0;

struct rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(rgb, rgb) = default;
};

namespace colour {
inline constexpr rgb black{0, 0, 0};
inline constexpr rgb white{255, 255, 255};
inline constexpr rgb blue{0, 0, 255};
inline constexpr rgb green{0, 128, 0};
inline constexpr rgb red{255, 0, 0};
}  // namespace colour

class surface {
public:
    virtual ~surface() = default;

    virtual void SetMapMode(map_mode mode) = 0;
    virtual void SetTextAlign(int align) = 0;

    // The font. A positive height is the cell height (ascent plus descent) in surface units.
    virtual void set_font_name(std::string_view face) = 0;
    virtual void set_font_height(int height) = 0;
    virtual void set_font_colour(rgb colour) = 0;
    virtual void set_font_bold(bool bold) = 0;

    // Solid pen of the given width in surface units; lines have round ends.
    virtual void set_pen_width(int width) = 0;
    virtual void set_pen_colour(rgb colour) = 0;
    // Solid brush: fills rectangles and, behind TextOut, the text cell.
    virtual void set_brush_colour(rgb colour) = 0;

    // Text in Windows-1252, top-left corner of its cell at (x, y); the cell is filled with
    // the brush first.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line to the current point's own position draws a dot as wide as the pen.
    virtual void LineTo(int x, int y) = 0;
    // Filled with the brush and outlined with the pen.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;

    // A flat bar caret of width × height pixels; a new one replaces the previous.
    virtual void CreateCaret(int width, int height) = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret() = 0;

    // The system's default sound.
    virtual void Beep() = 0;
};

// Starts a drawing in a window: pixels, text aligned left, and the area from (0, 0) to
// (width, height) white, without a visible frame.
inline void white_window_area(surface& s, int width, int height)
{
    s.SetMapMode(map_mode::MM_TEXT);
    s.SetTextAlign(TA_LEFT);
    s.set_pen_width(1);
    s.set_pen_colour(colour::white);
    s.set_brush_colour(colour::white);
    s.Rectangle(0, 0, width, height);
}
