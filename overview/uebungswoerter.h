#pragma once
// Practice words for the characters a pupil (or the class) gets wrong: real German words
// from Debian's word list, rich in those characters, short and made of the letters German
// words use most, set in lines that fit the exercise's model box, ready to be pasted into
// "Tipp nach". The choice depends only on its inputs, so the same counts and the same list
// give the same lines.
//
// Glossary: Wort word · Wortliste word list · Übungszeile practice line · schwach weak (a
// character with errors at the first try) · selten rare.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "overview/zeichen_fehler.h"

// Debian's German word list (package wngerman): UTF-8, one word a line.
inline constexpr std::string_view deutsche_wortliste = "/usr/share/dict/ngerman";

inline constexpr int uebungszeilen_hoechstens = 10;
inline constexpr std::size_t uebungszeile_breite = 31;  // characters of the model box's line

// The words of a list as a child reads them, in Windows-1252: 3 to 10 letters, a capital at
// most at the start, nothing but letters (abbreviations, foreign accents and words the code
// page cannot hold are left out), and a form made by an added -s or -es where the list holds
// the word itself. Each word once, in the list's order. None when the file
// cannot be read.
[[nodiscard]] std::optional<std::vector<std::string>> woerter_lesen(const std::string& pfad);
// The same from the list's bytes.
[[nodiscard]] std::vector<std::string> woerter_aus(std::string_view utf8);

// The letters practice words are looked for: the weakest characters that words hold at all
// (blanks, digits and punctuation are left to the exercise itself) with at least one first
// try in ten wrong, weakest first, at most ten.
[[nodiscard]] std::vector<char> uebungsbuchstaben(const fehlerbild& b);

// Up to ten lines of at most 31 characters. The weak letters take turns, each as often as its
// errors ask for, each with its next best word: one holding no rare letter before one that
// does, a noun before another word, a length near five letters before a longer or shorter one,
// more weak letters before fewer; the last tie by a fixed mix of the word's letters, so the
// list's alphabet does not decide. Empty when no letter is weak.
[[nodiscard]] std::vector<std::string> uebungszeilen_von(const fehlerbild& b, const std::vector<std::string>& woerter);
