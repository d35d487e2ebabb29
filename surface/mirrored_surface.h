#pragma once
// A surface that passes every operation on to the surface it stands for and, first, to a
// mirror when one is set: tests record what a window or a page was asked to draw while it is
// really drawn.

#include "surface/surface.h"

class mirrored_surface final : public surface {
public:
    explicit mirrored_surface(surface& drawn) : drawn_(drawn) {}

    // nullptr stops the mirroring.
    void set_mirror(surface* mirror) { mirror_ = mirror; }

    void SetMapMode(map_mode mode) override { pass(&surface::SetMapMode, mode); }
    void SetTextAlign(int align) override { pass(&surface::SetTextAlign, align); }
    void set_font_name(std::string_view face) override { pass(&surface::set_font_name, face); }
    void set_font_height(int height) override { pass(&surface::set_font_height, height); }
    void set_font_colour(rgb colour) override { pass(&surface::set_font_colour, colour); }
    void set_font_bold(bool bold) override { pass(&surface::set_font_bold, bold); }
    void set_pen_width(int width) override { pass(&surface::set_pen_width, width); }
    void set_pen_colour(rgb colour) override { pass(&surface::set_pen_colour, colour); }
    void set_brush_colour(rgb colour) override { pass(&surface::set_brush_colour, colour); }
    void TextOut(int x, int y, std::string_view text) override { pass(&surface::TextOut, x, y, text); }
    void MoveTo(int x, int y) override { pass(&surface::MoveTo, x, y); }
    void LineTo(int x, int y) override { pass(&surface::LineTo, x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { pass(&surface::Rectangle, x1, y1, x2, y2); }
    void CreateCaret(int width, int height) override { pass(&surface::CreateCaret, width, height); }
    void SetCaretPos(int x, int y) override { pass(&surface::SetCaretPos, x, y); }
    void ShowCaret() override { pass(&surface::ShowCaret); }
    void Beep() override { pass(&surface::Beep); }

private:
    template <class... Parameters, class... Arguments>
    void pass(void (surface::*operation)(Parameters...), Arguments... arguments)
    {
        if (mirror_)
            (mirror_->*operation)(arguments...);
        (drawn_.*operation)(arguments...);
    }

    surface& drawn_;
    surface* mirror_ = nullptr;
};
