#pragma once
// A surface that keeps every operation with its arguments in logical units, for tests.

#include <string>
#include <vector>

#include "surface/surface.h"

class recording_surface : public surface {
public:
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

    // One entry per operation, e.g. "TextOut(1200,-80,Name: ...)", "LineTo(238,-1240)",
    // "font_colour(0,128,0)", "SetMapMode(MM_LOMETRIC)". Texts stay Windows-1252 bytes.
    std::vector<std::string> operations;
    void clear() { operations.clear(); }

private:
    void add(std::string entry) { operations.push_back(std::move(entry)); }
};
