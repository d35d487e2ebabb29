#pragma once
// Letter shapes and word outlines. Every letter of a word becomes one box whose width and
// height follow the letter's shape in the chosen school script; the boxes of a word are
// stored as the points of one closed outline: lower edges left to right, upper edges back.
//
// Glossary: Schrift script (0 vereinfachte Ausgangsschrift, 1 lateinische Ausgangsschrift,
// 2 Schulausgangsschrift, 3 Druckschrift) · Buchstabe letter · Kasten box · Umriss outline ·
// Grundlinie base line · Unterlänge descender · Oberlänge ascender · Mittellänge x-height ·
// Punkt the dot of i, j and the umlauts · schmal narrow · breit wide · gross capital.

#include <cstdint>
#include <optional>
#include <string_view>

struct shared_state;

enum class hoehe { unterlinie, grundlinie, mittellinie, punktlinie, oberlinie };

enum class kastenform {
    mittel,
    mittelbreit,
    unter,
    umlaut,
    ipunkt,
    ipunktschmal,
    jpunkt,
    jpunktschmal,
    ober,
    oberschmal,
    oberunter,
    gross,
    grossbreit,
    grossunter,
};

struct form_masse {
    int breite_slot;  // slot of `breite`, 1..8
    hoehe unten;
    hoehe oben;
};

[[nodiscard]] form_masse masse_der_form(kastenform form);

// The offset of a level from the base line, in 0.1 mm, at size 0..2 (other sizes count as
// the nearest one).
[[nodiscard]] int hoehe_ueber_grundlinie(hoehe level, std::int32_t groesse);

// The shape of a letter in a script (0..3; other values count as the nearest script), or
// nothing for a character that is none of the 59 letters a-z, ä ö ü ß, A-Z, Ä Ö Ü.
[[nodiscard]] std::optional<kastenform> form_von(char buchstabe, std::int32_t schrift);
[[nodiscard]] bool ist_buchstabe(char zeichen);

// The name of the script as the page names it.
[[nodiscard]] std::string_view schriftname(std::int32_t schrift);

// Adds the box of `buchstabe`, letter `buchstabennr` of a word of `buchstabenzahl` letters,
// at `xpos` on the line of `grundlinie`, and advances `xpos` by its width. Letter k owns
// points 2k-2 (lower left), 2k-1 (lower right), 4n-2k (upper right), 4n-2k+1 (upper left).
// A call whose letter is none of the 59, or whose numbers would leave the outline arrays,
// changes nothing.
void buchstabenkasten(shared_state& state);

// The longest word one outline holds: 4n + 1 points in arrays of 140.
inline constexpr int max_buchstaben = 34;
