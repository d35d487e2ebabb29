#include "overview/name_order.h"

#include <algorithm>
#include <string>

#include "base/cp1252.h"

namespace {

// The letters each Windows-1252 character from 0x80 on counts as in a class list; an empty
// entry counts as the character itself ("-": no character there).
// clang-format off
constexpr std::string_view buchstaben_ab_0x80[128] = {
    // 0x80: € - ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ - Ž -
    "", "", "", "f", "", "", "", "", "", "", "s", "", "oe", "", "z", "",
    // 0x90: - ‘ ’ “ ” • – — ˜ ™ š › œ - ž Ÿ
    "", "", "", "", "", "", "", "", "", "", "s", "", "oe", "", "z", "y",
    // 0xA0 to 0xBF: signs and punctuation
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // 0xC0: À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // 0xD0: Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    // 0xE0: à á â ã ä å æ ç è é ê ë ì í î ï
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // 0xF0: ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
};
// clang-format on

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
        if (const std::string_view b = c >= 0x80 ? buchstaben_ab_0x80[c - 0x80] : std::string_view(); !b.empty())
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
