#pragma once
// The worksheet page: a header with a name line and the script, the head area that is either
// free or shows the typed text, and from 11 cm below the top one line of word outlines for
// each of the first `seitenzeilen` display lines of the text box. Only runs of letters become
// outlines; every other character counts as a blank, and every blank advances by one gap.
//
// Glossary: Arbeitsblatt worksheet · Kopf head of the page · Zeile line · Wort/woerter
// word/words · Lücke the gap after a word · Markierung mark at a corner of a letter's box.
//
// Page units are 0.1 mm with the origin at the top-left corner of the printable area and
// y growing upwards (positions down the page are negative).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct shared_state;
class surface;

// The page's header and head area, in 0.1 mm.
namespace arbeitsblatt_seite {
inline constexpr int kopf_schrift = 40;
inline constexpr int name_links = 1200, name_oben = -80;
inline constexpr int titel_links = 200, titel_oben = -140;
inline constexpr int schriftname_links = 580;
inline constexpr int links = 200;  // the head text and every line of outlines start here
inline constexpr int kopfzeile_oben(int c, int groesse) { return -230 - c * (80 + 20 * groesse); }
}  // namespace arbeitsblatt_seite

// The line with every character that is neither one of the 59 letters nor a blank turned
// into a blank; the length stays.
[[nodiscard]] std::string zeile_filtern(std::string_view zeile);

// Splits the line from byte `anfang` on into `woerter` (1..`wortzahl`): every blank ends a
// word, and what follows the last blank is one more word, so b blanks give b + 1 words,
// empty ones included. The list holds 80 words: a line with more stops after the 80th and
// yields where the next call goes on; after the line's last word it yields npos. Taken call
// by call, the words are exactly those of an unlimited list.
[[nodiscard]] std::size_t woerter_teilen(shared_state& state, std::string_view zeile, std::size_t anfang = 0);

// Base line of worksheet line i (from 1) at size G.
[[nodiscard]] std::int32_t grundlinie_der_zeile(int i, std::int32_t groesse);

// Builds the outline of one word at `xpos` on `grundlinie`, adds the gap and draws it, with
// the marks when `bpunkte` is 0. A word longer than one outline holds is drawn as pieces of
// at most 34 letters that follow each other without a gap, so every letter keeps its box.
void wort_zeichnen(shared_state& state, surface& seite, std::string_view wort);

// Draws the whole page on a page surface already begun: map mode, header, head area and the
// outlines of display lines 0..seitenzeilen-1 (missing lines read as empty).
void arbeitsblatt_zeichnen(shared_state& state, surface& seite, const std::vector<std::string>& anzeigezeilen);
