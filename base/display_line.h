#pragma once
// A multi-line text box hands its display lines on as a list: a paragraph longer than the box
// is wide becomes several display lines. Pages and the text preparation read them by number,
// and a number beyond the last reads as an empty line.

#include <string>
#include <string_view>
#include <vector>

[[nodiscard]] inline std::string_view display_line(const std::vector<std::string>& lines, std::size_t index)
{
    return index < lines.size() ? std::string_view(lines[index]) : std::string_view();
}
