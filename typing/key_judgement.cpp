/*
 * Judges each key typed in the copy-typing exercise and draws the outcome on the window, ribox and
 * varbox surfaces. tns_einrichten has to run first: it draws the models, computes soll, clears the
 * mark strings and counters, and puts the caret on the first line with something to type.
 * taste_bewerten then moves spalte on and compares the key with the model byte. It updates the
 * counters and the current line's marks, and steps to the next typeable line once a line's last
 * character before its blank is right. zeile, spalte, the marks and the counters stay in
 * shared_state between calls.
 */
#include "typing/key_judgement.h"

#include <algorithm>
#include <string>

#include "app/shared_state.h"
#include "base/cp1252.h"

namespace {

using namespace tns_anzeige;

// Lines past the arrays' end never count, whatever `textzeilen` says.
int lines_in_use(const shared_state& state) { return std::clamp(state.textzeilen, 0, uebungszeilen_max); }

// A line that is only its final blank has nothing to type.
bool has_input(const std::string& line) { return line.size() > 1; }

// The first line from `from` on that has something to type. A line made of its final blank
// alone is passed over: a pupil cannot type it right (the blank would be ignored or, after a
// mark, count as a right input the text does not require, ending the exercise one key early).
// When no such line follows, the plain next line, kept inside the arrays.
int next_line_with_input(const shared_state& state, int from)
{
    for (int k = from; k <= lines_in_use(state); ++k)
        if (has_input(state.unveraendert[k]))
            return k;
    return std::min(from, uebungszeilen_max + 1);
}

// Erases the model area by painting it white with a white pen and a white brush.
void box_background(surface& box)
{
    box.set_pen_width(1);
    box.set_pen_colour(colour::white);
    box.set_brush_colour(colour::white);
    box.Rectangle(vorlage_links, vorlage_oben, vorlage_rechts, vorlage_unten);
}

void model_font(surface& box)
{
    box.SetMapMode(map_mode::MM_TEXT);
    box.SetTextAlign(TA_LEFT);
    box.set_font_name(courier_new);
    box.set_font_height(vorlage_schrifthoehe);
    box.set_font_colour(colour::black);
    box.set_font_bold(true);
}

template <typename Lines>
void model_lines(const shared_state& state, surface& box, const Lines& lines)
{
    for (int k = 1; k <= lines_in_use(state); ++k)
        box.TextOut(vorlage_x, vorlage_y(k), lines[k]);
}

}  // namespace

void cursor_setzen(const shared_state& state, surface& window)
{
    window.CreateCaret(cursor_breite, cursor_hoehe);
    window.SetCaretPos(cursor_x(state.spalte), cursor_y(state.zeile));
    window.ShowCaret();
}

// taste_bewerten calls this for every evaluated key, so a model shown after a wrong key or by
// text_zeigen disappears at the next key.
void ribox_loeschen(surface& ribox)
{
    ribox.SetMapMode(map_mode::MM_TEXT);
    box_background(ribox);
}

void vorlage_zeichnen(const shared_state& state, surface& ribox)
{
    model_font(ribox);
    model_lines(state, ribox, state.unveraendert);
}

void tns_einrichten(shared_state& state, const tns_surfaces& surfaces)
{
    if (state.veraenderung) {
        model_font(surfaces.varbox);
        box_background(surfaces.varbox);
        model_lines(state, surfaces.varbox, state.veraendert);
    }

    model_font(surfaces.ribox);
    box_background(surfaces.ribox);
    // soll adds up the unchanged lines' lengths and then takes off one final blank per line:
    // "Hallo " and "du " give 6 + 3 - 2 = 7 right inputs, and a line that is only its blank adds
    // nothing.
    state.soll = 0;
    for (auto& marks : state.marken)
        marks.clear();
    for (int k = 1; k <= lines_in_use(state); ++k) {
        surfaces.ribox.TextOut(vorlage_x, vorlage_y(k), state.unveraendert[k]);
        state.soll += static_cast<std::int32_t>(state.unveraendert[k].size());
    }
    state.soll -= lines_in_use(state);

    surface& window = surfaces.window;
    window.SetMapMode(map_mode::MM_TEXT);
    window.set_pen_width(1);
    window.set_pen_colour(colour::white);
    window.set_brush_colour(colour::white);
    window.SetTextAlign(TA_LEFT);
    window.Rectangle(eingabe_links, eingabe_oben, eingabe_rechts, eingabe_unten);

    state.spalte = 0;
    const int first = next_line_with_input(state, 1);
    state.zeile = first <= lines_in_use(state) ? first : 1;
    state.zeigen = 0;
    state.grossklein = 0;
    state.richtig = 0;
    state.sofort = 0;
    state.falsch = 0;
    cursor_setzen(state, window);
}

tasten_folge taste_bewerten(shared_state& state, const tns_surfaces& surfaces, std::optional<char> taste)
{
    constexpr char enter = 13;
    std::string& marks = state.marken[state.zeile];
    if (taste == enter)
        return {};
    // An empty mark string means no position of this line has a mark yet, so a blank typed at the
    // line's start is dropped.
    if (taste == ' ' && marks.empty())
        return {};

    tasten_folge folge;
    folge.ausgewertet = true;
    ++state.spalte;
    const int s = state.spalte;
    const int z = state.zeile;
    const std::string& line = state.unveraendert[z];
    // Past the line's end there is no model character to match.
    const bool model = s <= static_cast<int>(line.size());
    const char expected = model ? line[s - 1] : '\0';
    // marks holds one character for each position already tried. After a wrong first try at
    // position 3 it has three characters, so the retry there is no first try.
    const bool first_try = static_cast<int>(marks.size()) < s;
    const std::string shown(1, taste.value_or('?'));

    ribox_loeschen(surfaces.ribox);

    surface& window = surfaces.window;
    window.SetMapMode(map_mode::MM_TEXT);
    window.SetTextAlign(TA_LEFT);
    window.set_font_name(courier_new);
    window.set_font_height(getippt_schrifthoehe);
    window.set_font_bold(true);
    window.set_brush_colour(colour::white);
    window.set_font_colour(colour::white);
    window.TextOut(getippt_x(s), hinweis_y(z), hinweis_loescher);

    if (taste && model && *taste == expected) {
        window.set_font_colour(colour::green);
        folge.zeigen_frei = true;
        cursor_setzen(state, window);
        ++state.richtig;
        window.TextOut(getippt_x(s), getippt_y(z), shown);
        if (first_try) {
            ++state.sofort;
            marks += '.';
        }
        // Characters remain before the final blank: for "ab ", a right key at position 1 stays on
        // the line and a right key at position 2 moves on, unless richtig has reached soll.
        if (static_cast<int>(line.size()) > s + 1) {
            cursor_setzen(state, window);
        } else if (state.richtig != state.soll) {
            state.zeile = next_line_with_input(state, z + 1);
            state.spalte = 0;
            cursor_setzen(state, window);
        }
    } else {
        if (first_try)
            ++state.falsch;
        window.set_font_colour(colour::red);
        window.TextOut(getippt_x(s), getippt_y(z), shown);
        vorlage_zeichnen(state, surfaces.ribox);
        folge.zeigen_frei = false;
        surfaces.ribox.TextOut(marke_x(s), marke_y(z), "!");

        const char* hint = "!";
        char mark = '!';
        // A key that matches the expected character in the other letter case gets a case hint and
        // the mark '>' or '<' instead of '!'.
        if (taste && model && *taste == cp1252_upper(expected)) {
            hint = "klein!";
            mark = '>';
        } else if (taste && model && *taste == cp1252_lower(expected)) {
            hint = "gro\xDF!";
            mark = '<';
        }
        window.TextOut(getippt_x(s), hinweis_y(z), hint);
        if (first_try) {
            marks += mark;
            if (mark != '!')
                ++state.grossklein;
        }
        // Undoing the increment keeps the next key on the same position.
        --state.spalte;
    }

    folge.ende = state.richtig == state.soll;
    return folge;
}

void text_zeigen(shared_state& state, surface& ribox)
{
    vorlage_zeichnen(state, ribox);
    // The added 'z' fills the next position's slot in marks, so the key typed there counts as no
    // first try.
    state.marken[state.zeile] += 'z';
    ++state.zeigen;
}

void ende_markieren(shared_state& state) { state.marken[state.zeile] += '#'; }
