#pragma once
// The crossing between the core's Windows-1252 byte strings and Qt's QString.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

[[nodiscard]] QString from_cp1252(std::string_view bytes);
// A character outside the code page becomes '?'.
[[nodiscard]] std::string to_cp1252(const QString& text);
// One typed character: its Windows-1252 byte, or nothing when the code page lacks it.
[[nodiscard]] std::optional<char> cp1252_char(char32_t code_point);
