#pragma once
// The order of names in a class list, as a German teacher keeps one: letter case aside, an
// umlaut as its vowel (Jürgen before Justus), ß as ss, an accented letter as its letter, and
// numbers by their value (Kind 2 before Kind 10). Names equal in that order go by their
// umlauts and case after it, so that the order is always the same.

#include <string_view>

// Whether name `a` comes before name `b`. Both are Windows-1252 text.
[[nodiscard]] bool name_vor(std::string_view a, std::string_view b);
