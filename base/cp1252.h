#pragma once
// Windows-1252, the program's one character set: every text in the core is a byte string
// of this code page. This file converts single characters to and from Unicode code points
// and gives the single-byte letter-case mapping.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value,
// so every byte survives a round trip.
[[nodiscard]] char32_t cp1252_to_unicode(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code page has no such character.
[[nodiscard]] std::optional<unsigned char> unicode_to_cp1252(char32_t code_point);

// Texts for the file system, which speaks UTF-8 here.
[[nodiscard]] std::string cp1252_to_utf8(std::string_view text);
// A character the code page lacks becomes '?'.
[[nodiscard]] std::string utf8_to_cp1252(std::string_view text);

// Letter case as Windows maps it within the code page: a-z, the accented letters
// 0xE0-0xFE (but not the division sign 0xF7) and š œ ž ÿ have capitals. ß (0xDF) and
// µ (0xB5) have none and stay as they are. A string keeps its length.
[[nodiscard]] char cp1252_upper(char c);
[[nodiscard]] char cp1252_lower(char c);
[[nodiscard]] std::string cp1252_upper(std::string_view text);
[[nodiscard]] std::string cp1252_lower(std::string_view text);
