#pragma once
// The judgement of typed keys in the copy-typing exercise, without a window.
//
// Every typed character is compared with the character expected at the current position
// of the current exercise line. A right key is written in green and the position moves on;
// a wrong key is written in red, the position stays, the model text reappears with a "!"
// under the position, and a hint tells whether only the letter case was wrong. Each
// position gets one mark for its first try, and the counters for the protocol follow.
//
// All drawing goes through three surfaces: the window itself (input area, typed
// characters, hints, caret), `ribox` (the unchanged model) and `varbox` (the changed model).
// The window only passes its surfaces in and applies what the result asks of its buttons.
//
// Glossary: Taste key · Vorlage model text · Marke mark · Zeile line · Spalte position in the
// line · richtig right inputs · sofort right at the first try · falsch first try wrong ·
// grossklein letter-case errors · zeigen "Text zeigen" presses · soll right inputs required ·
// Eingabefeld input area · Hinweis hint · Ende end of the exercise.

#include <optional>

#include "surface/surface.h"

struct shared_state;

struct tns_surfaces {
    surface& window;
    surface& ribox;
    surface& varbox;
};

// What the window must do after a key.
struct tasten_folge {
    bool ausgewertet = false;  // false: the key was ignored, nothing changed or was drawn
    bool zeigen_frei = false;  // when evaluated: whether "Text zeigen" is enabled now
    bool ende = false;         // the text is complete: press "Ende / Protokoll"
};

// Pixel positions on the three surfaces; s is a position in the line, z a line, from 1.
namespace tns_anzeige {
inline constexpr int vorlage_links = 10, vorlage_oben = 10, vorlage_rechts = 400, vorlage_unten = 450;
inline constexpr int eingabe_links = 170, eingabe_oben = 410, eingabe_rechts = 745, eingabe_unten = 730;
inline constexpr int vorlage_schrifthoehe = 24;
inline constexpr int getippt_schrifthoehe = 26;
inline constexpr int cursor_breite = 13, cursor_hoehe = 2;
inline constexpr char hinweis_loescher[] = "      ";  // as wide as the longest hint

inline constexpr int vorlage_x = 20;
inline constexpr int vorlage_y(int k) { return 38 * k - 25; }
inline constexpr int marke_x(int s) { return 13 * s + 6; }
inline constexpr int marke_y(int z) { return 38 * z - 5; }
inline constexpr int getippt_x(int s) { return 13 * s + 220; }
inline constexpr int getippt_y(int z) { return 30 * z + 392; }
inline constexpr int hinweis_y(int z) { return 30 * z + 422; }  // the character row of line z + 1
inline constexpr int cursor_x(int spalte) { return 13 * spalte + 235; }
inline constexpr int cursor_y(int zeile) { return 30 * zeile + 412; }
}  // namespace tns_anzeige

// The exercise starts: both models and the input area are drawn, `soll` is computed, every
// mark string and counter is reset, the caret stands at the first position. "Text zeigen"
// starts disabled.
void tns_einrichten(shared_state& state, const tns_surfaces& surfaces);

// One typed character, as its Windows-1252 byte; nothing for a character outside the code
// page, which can never be right and is shown as "?".
[[nodiscard]] tasten_folge taste_bewerten(shared_state& state, const tns_surfaces& surfaces, std::optional<char> taste);

// "Text zeigen": the model appears until the next key, and the next position is marked "z"
// instead of getting a first try. "Text zeigen" is disabled afterwards.
void text_zeigen(shared_state& state, surface& ribox);

// The exercise ends at the current line: "#" follows its marks.
void ende_markieren(shared_state& state);

void cursor_setzen(const shared_state& state, surface& window);
void ribox_loeschen(surface& ribox);
// Draws over whatever the box shows; it does not clear it first.
void vorlage_zeichnen(const shared_state& state, surface& ribox);
