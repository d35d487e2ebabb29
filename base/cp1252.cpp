/*
 * Converts between Windows-1252 bytes and Unicode. Only the 32 bytes 0x80..0x9F need the table;
 * every other byte equals its code point. UTF-8 is built from code points and read back into them:
 * cp1252_to_utf8 encodes, and utf8_to_cp1252 decodes one sequence at a time. Upper and lower case
 * work byte by byte, so a string keeps its length.
 */
#include "base/cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> high_controls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every code point that cp1252_to_unicode returns is below 0x10000, so at most three bytes are
// needed. Example: 0xE4 gives 0xC3 0xA4.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char byte)
{
    // The table is indexed by byte - 0x80; for example, 0x85 reads slot 5.
    if (byte >= 0x80 && byte <= 0x9F)
        return high_controls[byte - 0x80];
    return byte;
}

std::optional<unsigned char> unicode_to_cp1252(char32_t code_point)
{
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
        return static_cast<unsigned char>(code_point);
    // A linear search over the 32 slots, where slot i stands for byte 0x80 + i. Each unassigned
    // byte's C1 control finds its own slot, so the round trip holds.
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == code_point)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string cp1252_to_utf8(std::string_view text)
{
    std::string out;
    // Each input byte yields at least one output byte.
    out.reserve(text.size());
    for (char c : text)
        append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8_to_cp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = lead;
        std::size_t length = 1;
        // The lead byte gives the sequence length. 0x80..0xBF, 0xC0 and 0xC1 get length 0 and are
        // rejected.
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0x80) {
            length = 0;  // a stray continuation or invalid lead byte
        }
        // A sequence cut off by the end of the text is invalid.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // One '?' is written per bad byte and only that byte is skipped, so the next byte is read
        // afresh. Example: 0xC3 0x41 gives "?A".
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        // Example: 0xC3 0xA4 gives cp = (0x03 << 6) | 0x24 = 0xE4, which lies in 0xA0..0xFF, so
        // the byte is 0xE4.
        const auto byte = unicode_to_cp1252(cp);
        out += byte ? static_cast<char>(*byte) : '?';
        i += length;
    }
    return out;
}

char cp1252_upper(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 32);
    // Example: 0xE4 - 32 = 0xC4. 0xFF has no capital 32 below it, so it is handled in the switch.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 32);
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
    }
}

char cp1252_lower(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 32);
    // The mirror of cp1252_upper: 0xC4 + 32 = 0xE4, and 0xD7 is left as it is.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<char>(b + 32);
    switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
    }
}

std::string cp1252_upper(std::string_view text)
{
    // Copies the text and then maps it in place, one byte each.
    std::string out(text);
    for (char& c : out)
        c = cp1252_upper(c);
    return out;
}

std::string cp1252_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = cp1252_lower(c);
    return out;
}
