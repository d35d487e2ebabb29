#pragma once
// The lines of a multi-line text box as the box displays them: a paragraph longer than the
// box is wide is wrapped into several display lines, and every display line counts, whether
// it ends in a typed line break or in a wrap.

#include <string>
#include <vector>

#include "base/display_line.h"

class QTextEdit;

// The display lines in Windows-1252, in order; read them with display_line().
[[nodiscard]] std::vector<std::string> display_lines(const QTextEdit& box);
