/*
 * Maps letters to box shapes per script and turns each letter into the four corner points of its
 * box in a word outline. formen_von holds the shape table per character, masse_der_form gives a
 * shape's width slot and its lower and upper levels, and hoehe_ueber_grundlinie turns a level into
 * an offset for the chosen size. buchstabenkasten combines these with the state's position, widths
 * and base line, writes into the state's outline arrays and advances its x position, so calls for
 * k = 1..n in order lay the boxes side by side.
 */
#include "worksheet/letters.h"

#include <algorithm>
#include <array>

#include "app/shared_state.h"

namespace {

using enum kastenform;

// Clamps an out-of-range option to the nearest valid value: 7 with highest 3 gives 3, and -1 gives
// 0.
int bereich(std::int32_t wert, int hoechster) { return std::clamp<std::int32_t>(wert, 0, hoechster); }

// One shape per script 0..3.
using vier_formen = std::array<kastenform, 4>;

constexpr vier_formen alle(kastenform form) { return {form, form, form, form}; }

// The tables below stay in rows and columns, as they are read.
// clang-format off
std::optional<vier_formen> formen_von(unsigned char c)
{
    switch (c) {
    case 'a': case 'c': case 'e': case 'n': case 'o': case 'r': case 's': case 'u': case 'v': case 'x':
        return alle(mittel);
    case 'z':
        return vier_formen{unter, mittel, mittel, mittel};
    case 'm': case 'w':
        return alle(mittelbreit);
    case 'g': case 'p': case 'q': case 'y':
        return alle(unter);
    case 0xE4: case 0xF6: case 0xFC:  // ä ö ü
        return alle(umlaut);
    case 'i':
        return vier_formen{ipunkt, ipunkt, ipunkt, ipunktschmal};
    case 'j':
        return vier_formen{jpunkt, jpunkt, jpunkt, jpunktschmal};
    case 'b': case 'd': case 'h': case 'k':
        return alle(ober);
    case 'l': case 't':
        return vier_formen{ober, ober, ober, oberschmal};
    case 'f':
        return vier_formen{oberunter, oberunter, oberunter, oberschmal};
    case 0xDF:  // ß
        return vier_formen{oberunter, oberunter, oberunter, gross};
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'L': case 'O': case 'P': case 'Q':
    case 'R': case 'S': case 'T': case 'U': case 'V': case 'X': case 'Z':
    case 0xC4: case 0xD6: case 0xDC:  // Ä Ö Ü
        return alle(gross);
    case 'I':
        return vier_formen{ober, ober, ober, oberschmal};
    case 'G': case 'J': case 'Y':
        return vier_formen{grossunter, grossunter, grossunter, gross};
    case 'H': case 'K':
        return vier_formen{gross, grossbreit, gross, gross};
    case 'N':
        return vier_formen{gross, grossbreit, grossbreit, gross};
    case 'M': case 'W':
        return alle(grossbreit);
    default:
        return std::nullopt;
    }
}

using enum hoehe;

}  // namespace

form_masse masse_der_form(kastenform form)
{
    switch (form) {
    case mittel:       return {4, grundlinie, mittellinie};
    case mittelbreit:  return {7, grundlinie, mittellinie};
    case unter:        return {4, unterlinie, mittellinie};
    case umlaut:       return {4, grundlinie, punktlinie};
    case ipunkt:       return {2, grundlinie, punktlinie};
    case ipunktschmal: return {1, grundlinie, punktlinie};
    case jpunkt:       return {3, unterlinie, punktlinie};
    case jpunktschmal: return {2, unterlinie, punktlinie};
    case ober:         return {4, grundlinie, oberlinie};
    case oberschmal:   return {2, grundlinie, oberlinie};
    case oberunter:    return {4, unterlinie, oberlinie};
    case gross:        return {6, grundlinie, oberlinie};
    case grossbreit:   return {8, grundlinie, oberlinie};
    case grossunter:   return {6, unterlinie, oberlinie};
    }
    // Reached only for a value outside the enumeration, and returns the plain x-height box.
    return {4, grundlinie, mittellinie};
}

int hoehe_ueber_grundlinie(hoehe level, std::int32_t groesse)
{
    const int g = bereich(groesse, 2);
    switch (level) {
    case unterlinie:  return -(30 + 15 * g);
    case grundlinie:  return 0;
    case mittellinie: return 45 + 15 * g;
    case punktlinie:  return 60 + 25 * g;
    case oberlinie:   return 70 + 35 * g;
    }
    return 0;
}
// clang-format on

std::optional<kastenform> form_von(char buchstabe, std::int32_t schrift)
{
    // The cast to unsigned char lets bytes above 127 match the 0xC4..0xFC cases instead of
    // arriving as negative values.
    const auto formen = formen_von(static_cast<unsigned char>(buchstabe));
    if (!formen)
        return std::nullopt;
    // The script is clamped before indexing, so any stored value picks one of the four columns.
    return (*formen)[static_cast<std::size_t>(bereich(schrift, 3))];
}

bool ist_buchstabe(char zeichen) { return formen_von(static_cast<unsigned char>(zeichen)).has_value(); }

std::string_view schriftname(std::int32_t schrift)
{
    static constexpr std::array<std::string_view, 4> namen{
        "vereinfachte Ausgangsschrift", "lateinische Ausgangsschrift", "Schulausgangsschrift", "Druckschrift"};
    return namen[static_cast<std::size_t>(bereich(schrift, 3))];
}

void buchstabenkasten(shared_state& s)
{
    const auto form = form_von(s.buchstabe, s.Schrift);
    const std::int32_t n = s.buchstabenzahl;
    const std::int32_t k = s.buchstabennr;
    // Requiring n in 1..max_buchstaben and k in 1..n keeps every index written below within
    // 0..4n-1. A non-letter leaves the outline and xpos unchanged.
    if (!form || n < 1 || n > max_buchstaben || k < 1 || k > n)
        return;

    const form_masse m = masse_der_form(*form);
    const std::int32_t x = s.xpos;
    const std::int32_t w = s.breite[static_cast<std::size_t>(m.breite_slot)];
    const std::int32_t unten = s.grundlinie + hoehe_ueber_grundlinie(m.unten, s.Groesse);
    const std::int32_t oben = s.grundlinie + hoehe_ueber_grundlinie(m.oben, s.Groesse);

    const auto setze = [&s](std::int32_t index, std::int32_t px, std::int32_t py) {
        s.umrissx[static_cast<std::size_t>(index)] = px;
        s.umrissy[static_cast<std::size_t>(index)] = py;
    };
    // For n = 3, letter 1 writes points 0, 1 and 10, 11, and letter 3 writes points 4, 5 and 6, 7.
    // The lower edges fill 0..5 from left to right and the upper edges fill 6..11 from right to
    // left, which closes the outline.
    setze(2 * k - 2, x, unten);
    setze(2 * k - 1, x + w, unten);
    setze(4 * n - 2 * k, x + w, oben);
    setze(4 * n - 2 * k + 1, x, oben);
    // The next letter's box starts at this box's right edge.
    s.xpos = x + w;
}
