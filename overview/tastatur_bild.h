#pragma once
// The error picture as a German keyboard (QWERTZ): every key coloured by the share of first
// tries that went wrong on its characters, keys never typed grey, a legend of the colours
// under it. Each key shows its characters where the keyboard has them: the Shift character
// above, the plain one below, the AltGr character at the bottom right; a letter key shows its
// capital only. Drawn on the program's surface, so the same code draws into the pupil's page
// and onto paper, and tests read it as operations.
//
// Glossary: Taste key · Reihe row of keys · unten / oben / altgr the plain, Shift and AltGr
// character · Anteil share · Stufe colour band · Legende legend.

#include <array>
#include <optional>
#include <string_view>

#include "overview/zeichen_fehler.h"
#include "surface/surface.h"

// One key. Positions and widths in quarters of a letter key, from the left edge of the
// keyboard; rows from the top. A key without characters (Tab, Shift, ...) has a name.
struct taste {
    char unten = 0, oben = 0, altgr = 0;
    int x = 0, reihe = 0, breite = 4, hoehe = 1;  // hoehe in rows
    std::string_view name{};
};

constexpr taste zeichentaste(char unten, char oben, char altgr, int x, int reihe, int breite = 4)
{
    return {unten, oben, altgr, x, reihe, breite, 1, {}};
}
constexpr taste namenstaste(std::string_view name, int x, int reihe, int breite, int hoehe = 1)
{
    return {0, 0, 0, x, reihe, breite, hoehe, name};
}

// The German keyboard of a school PC (ISO layout), row by row.
inline constexpr std::array<taste, 59> tastatur{{
    // digits row
    zeichentaste('^', '\xB0', 0, 0, 0),
    zeichentaste('1', '!', 0, 4, 0),
    zeichentaste('2', '"', '\xB2', 8, 0),
    zeichentaste('3', '\xA7', '\xB3', 12, 0),
    zeichentaste('4', '$', 0, 16, 0),
    zeichentaste('5', '%', 0, 20, 0),
    zeichentaste('6', '&', 0, 24, 0),
    zeichentaste('7', '/', '{', 28, 0),
    zeichentaste('8', '(', '[', 32, 0),
    zeichentaste('9', ')', ']', 36, 0),
    zeichentaste('0', '=', '}', 40, 0),
    zeichentaste('\xDF', '?', '\\', 44, 0),
    zeichentaste('\xB4', '`', 0, 48, 0),
    namenstaste("R\xFC"
                "ck",
                52, 0, 8),
    // upper letter row
    namenstaste("Tab", 0, 1, 6),
    zeichentaste('q', 'Q', '@', 6, 1),
    zeichentaste('w', 'W', 0, 10, 1),
    zeichentaste('e', 'E', '\x80', 14, 1),
    zeichentaste('r', 'R', 0, 18, 1),
    zeichentaste('t', 'T', 0, 22, 1),
    zeichentaste('z', 'Z', 0, 26, 1),
    zeichentaste('u', 'U', 0, 30, 1),
    zeichentaste('i', 'I', 0, 34, 1),
    zeichentaste('o', 'O', 0, 38, 1),
    zeichentaste('p', 'P', 0, 42, 1),
    zeichentaste('\xFC', '\xDC', 0, 46, 1),
    zeichentaste('+', '*', '~', 50, 1),
    namenstaste("Enter", 55, 1, 5, 2),
    // home row
    namenstaste("Fest", 0, 2, 7),
    zeichentaste('a', 'A', 0, 7, 2),
    zeichentaste('s', 'S', 0, 11, 2),
    zeichentaste('d', 'D', 0, 15, 2),
    zeichentaste('f', 'F', 0, 19, 2),
    zeichentaste('g', 'G', 0, 23, 2),
    zeichentaste('h', 'H', 0, 27, 2),
    zeichentaste('j', 'J', 0, 31, 2),
    zeichentaste('k', 'K', 0, 35, 2),
    zeichentaste('l', 'L', 0, 39, 2),
    zeichentaste('\xF6', '\xD6', 0, 43, 2),
    zeichentaste('\xE4', '\xC4', 0, 47, 2),
    zeichentaste('#', '\'', 0, 51, 2),
    // lower letter row
    namenstaste("Umsch", 0, 3, 5),
    zeichentaste('<', '>', '|', 5, 3),
    zeichentaste('y', 'Y', 0, 9, 3),
    zeichentaste('x', 'X', 0, 13, 3),
    zeichentaste('c', 'C', 0, 17, 3),
    zeichentaste('v', 'V', 0, 21, 3),
    zeichentaste('b', 'B', 0, 25, 3),
    zeichentaste('n', 'N', 0, 29, 3),
    zeichentaste('m', 'M', '\xB5', 33, 3),
    zeichentaste(',', ';', 0, 37, 3),
    zeichentaste('.', ':', 0, 41, 3),
    zeichentaste('-', '_', 0, 45, 3),
    namenstaste("Umsch", 49, 3, 11),
    // space bar row
    namenstaste("Strg", 0, 4, 5),
    namenstaste("Alt", 8, 4, 5),
    zeichentaste(' ', 0, 0, 13, 4, 30),
    namenstaste("AltGr", 43, 4, 5),
    namenstaste("Strg", 52, 4, 8),
}};

// The key a character is typed with; none for a character the keyboard has no key for (é
// comes through a dead key and counts only in the list of characters).
[[nodiscard]] const taste* taste_von(unsigned char c);

// The counts of all characters on a key together.
[[nodiscard]] zeichen_zahlen tasten_zahlen(const fehlerbild& b, const taste& t);

// The colour bands of the legend, from no error to at least half wrong, then "never typed".
struct farbstufe {
    rgb farbe;
    std::string_view text;  // Windows-1252
};
inline constexpr std::array<farbstufe, 6> farbstufen{{
    {{120, 200, 120}, "0 %"},
    {{190, 225, 120}, "< 10 %"},
    {{255, 220, 100}, "10-24 %"},
    {{255, 160, 80}, "25-49 %"},
    {{235, 80, 70}, "ab 50 %"},
    {{205, 205, 205}, "nicht getippt"},
}};
inline constexpr rgb tasten_ohne_zeichen{240, 240, 240};

// The band of a key: 0 to 4 by its share of wrong first tries, 5 when it had no first try.
[[nodiscard]] int farbstufe_von(const zeichen_zahlen& z);

// The picture's own size in its drawing units; it is scaled to its rectangle keeping this ratio.
inline constexpr int tastatur_breite = 600;
inline constexpr int tastatur_hoehe = 250;

// Into the rectangle (0, 0) to (breite, hoehe) of a window surface (MM_TEXT), on white,
// as large as the rectangle allows.
void tastatur_zeichnen(surface& s, const fehlerbild& b, int breite, int hoehe);

// On a printed page (MM_LOMETRIC, already set), top-left corner (links, oben), each drawing
// unit `einheit` times 0.1 mm.
void tastatur_drucken(surface& s, const fehlerbild& b, int links, int oben, int einheit);
