#include "overview/name_order.h"

#include <algorithm>
#include <string>

#include "base/cp1252.h"

namespace {

// The letters a Windows-1252 character counts as in a class list.
std::string_view als_buchstaben(unsigned char c)
{
    switch (c) {
    case 0x8A: case 0x9A: return "s";   // Š š
    case 0x8C: case 0x9C: return "oe";  // Œ œ
    case 0x8E: case 0x9E: return "z";   // Ž ž
    case 0x9F: case 0xDD: case 0xFD: case 0xFF: return "y";  // Ÿ Ý ý ÿ
    case 0xC6: case 0xE6: return "ae";  // Æ æ
    case 0xC7: case 0xE7: return "c";   // Ç ç
    case 0xD0: case 0xF0: return "d";   // Ð ð
    case 0xD1: case 0xF1: return "n";   // Ñ ñ
    case 0xD8: case 0xF8: return "o";   // Ø ø
    case 0xDE: case 0xFE: return "th";  // Þ þ
    case 0xDF: return "ss";             // ß
    default: break;
    }
    if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5))
        return "a";
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB))
        return "e";
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF))
        return "i";
    if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6))
        return "o";
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC))
        return "u";
    return {};
}

bool ziffer(char c) { return c >= '0' && c <= '9'; }

// The name as it is compared first: lower case, letters as above, and every run of digits
// as its count of digits (leading zeros left out) before the digits, so that a shorter
// number comes first.
std::string schluessel(std::string_view name)
{
    std::string s;
    s.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size();) {
        if (ziffer(name[i])) {
            std::size_t ende = i;
            while (ende < name.size() && ziffer(name[ende]))
                ++ende;
            std::size_t anfang = i;
            while (anfang + 1 < ende && name[anfang] == '0')
                ++anfang;
            // Up to nine digits tell their length; no pupil's name holds a longer number.
            s += static_cast<char>('0' + std::min<std::size_t>(ende - anfang, 9));
            s.append(name.substr(anfang, ende - anfang));
            i = ende;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[i]);
        if (const std::string_view b = als_buchstaben(c); !b.empty())
            s += b;
        else
            s += cp1252_lower(name[i]);
        ++i;
    }
    return s;
}

}  // namespace

bool name_vor(std::string_view a, std::string_view b)
{
    if (const int c = schluessel(a).compare(schluessel(b)); c != 0)
        return c < 0;
    if (const int c = cp1252_lower(a).compare(cp1252_lower(b)); c != 0)
        return c < 0;
    return a < b;
}
