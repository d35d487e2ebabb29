/*
 * Records each surface operation as one text entry, its name followed by its arguments in
 * parentheses, so tests can compare what was drawn as a list of strings. Arguments stay in the
 * caller's logical units, and nothing is drawn or checked.
 */
#include "surface/recording_surface.h"

namespace {

// Joins the values with commas and no spaces: {238, -1240} gives "(238,-1240)", and an empty list
// gives "()".
std::string args(std::initializer_list<int> values)
{
    std::string out = "(";
    bool first = true;
    for (int v : values) {
        if (!first)
            out += ',';
        out += std::to_string(v);
        first = false;
    }
    return out + ")";
}

// A colour is written as its three channels, so colour::green gives "(0,128,0)".
std::string colour_args(rgb c) { return args({c.r, c.g, c.b}); }

}  // namespace

void recording_surface::SetMapMode(map_mode mode)
{
    // Only MM_LOMETRIC is told apart; the other mode is written as MM_TEXT.
    add(mode == map_mode::MM_LOMETRIC ? "SetMapMode(MM_LOMETRIC)" : "SetMapMode(MM_TEXT)");
}
void recording_surface::SetTextAlign(int align) { add("SetTextAlign" + args({align})); }
void recording_surface::set_font_name(std::string_view face) { add("font_name(" + std::string(face) + ")"); }
void recording_surface::set_font_height(int height) { add("font_height" + args({height})); }
void recording_surface::set_font_colour(rgb colour) { add("font_colour" + colour_args(colour)); }
void recording_surface::set_font_bold(bool bold) { add(bold ? "font_bold(1)" : "font_bold(0)"); }
void recording_surface::set_pen_width(int width) { add("pen_width" + args({width})); }
void recording_surface::set_pen_colour(rgb colour) { add("pen_colour" + colour_args(colour)); }
void recording_surface::set_brush_colour(rgb colour) { add("brush_colour" + colour_args(colour)); }
void recording_surface::TextOut(int x, int y, std::string_view text)
{
    // The text is the last argument and goes in unchanged as Windows-1252 bytes, so it may itself
    // contain commas.
    add("TextOut(" + std::to_string(x) + "," + std::to_string(y) + "," + std::string(text) + ")");
}
void recording_surface::MoveTo(int x, int y) { add("MoveTo" + args({x, y})); }
void recording_surface::LineTo(int x, int y) { add("LineTo" + args({x, y})); }
void recording_surface::Rectangle(int x1, int y1, int x2, int y2) { add("Rectangle" + args({x1, y1, x2, y2})); }
void recording_surface::CreateCaret(int width, int height) { add("CreateCaret" + args({width, height})); }
void recording_surface::SetCaretPos(int x, int y) { add("SetCaretPos" + args({x, y})); }
void recording_surface::ShowCaret() { add("ShowCaret()"); }
void recording_surface::Beep() { add("Beep()"); }
