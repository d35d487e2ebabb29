#pragma once
// The lines of a multi-line text box as the box displays them: a paragraph longer than the
// box is wide is wrapped into several display lines, and every display line counts, whether
// it ends in a typed line break or in a wrap.

#include <string>
#include <string_view>
#include <vector>

class QTextEdit;

// The display lines in Windows-1252, in order. A line number beyond the last reads as empty:
// callers index with display_line().
[[nodiscard]] std::vector<std::string> display_lines(const QTextEdit& box);

[[nodiscard]] inline std::string_view display_line(const std::vector<std::string>& lines, std::size_t index)
{
    return index < lines.size() ? std::string_view(lines[index]) : std::string_view();
}
