/*
 * Draws the error picture as a keyboard in its own drawing units. abbildung maps those units onto
 * a window or a page. Each key is coloured by the band farbstufe_von picks from tasten_zahlen, and
 * a legend row follows. tastatur_zeichnen fits the picture to a window rectangle with y pointing
 * down. tastatur_drucken scales it by a unit on a page with y pointing up.
 */
#include "overview/tastatur_bild.h"

#include <algorithm>
#include <string>

#include "base/cp1252.h"

namespace {

constexpr int viertel = 10;  // drawing units per quarter of a letter key
constexpr int reihe_hoehe = 4 * viertel;
constexpr int luecke = 2;  // between two keys, on each side
constexpr int tasten_schrift = 15;
constexpr int schrift_hoehe = 14;
// Both legend rows lie below the five key rows: the caption at 208 and the swatches at 226.
constexpr int legende_oben = 5 * reihe_hoehe + 8;
constexpr int legende_felder = legende_oben + 18;
constexpr rgb rand_farbe{90, 90, 90};

// Courier new advances 0.6 of its em, the em being the cell height / 1.133.
int textbreite(std::size_t zeichen, int hoehe) { return static_cast<int>(zeichen) * hoehe * 53 / 100; }

// Drawing units to surface units: scaled by zaehler / nenner, y down (MM_TEXT) or up
// (MM_LOMETRIC), so the window and the page share every decision.
struct abbildung {
    int x0 = 0, y0 = 0;
    int zaehler = 1, nenner = 1;
    // 1 moves y down, as in a window. -1 moves it down a page in MM_LOMETRIC.
    int richtung = 1;
    // Integer scaling: with zaehler 1200 and nenner 600, every unit becomes 2.
    int laenge(int d) const { return d * zaehler / nenner; }
    int x(int px) const { return x0 + laenge(px); }
    int y(int py) const { return y0 + richtung * laenge(py); }
};

void schrift(surface& s, const abbildung& a, int hoehe, bool fett, rgb farbe)
{
    s.set_font_name(courier_new);
    // The font keeps at least 1 unit of height in a tiny window.
    s.set_font_height(std::max(1, a.laenge(hoehe)));
    s.set_font_bold(fett);
    s.set_font_colour(farbe);
}

void rechteck(surface& s, const abbildung& a, int links, int oben, int rechts, int unten)
{
    s.Rectangle(a.x(links), a.y(oben), a.x(rechts), a.y(unten));
}

void text(surface& s, const abbildung& a, int x, int y, const std::string& t) { s.TextOut(a.x(x), a.y(y), t); }

void taste_zeichnen(surface& s, const abbildung& a, const fehlerbild& b, const taste& t)
{
    // The key is inset by luecke on each side. Key 'a' (x 7, row 2) spans 30..58 left to right and
    // 82..118 top to bottom.
    const int links = t.x * viertel + luecke, oben = t.reihe * reihe_hoehe + luecke;
    const int rechts = (t.x + t.breite) * viertel - luecke, unten = (t.reihe + t.hoehe) * reihe_hoehe - luecke;
    // Named keys have no plain character, so they get the fixed colour instead of a band.
    const rgb farbe = t.unten ? farbstufen[farbstufe_von(tasten_zahlen(b, t))].farbe : tasten_ohne_zeichen;
    s.set_pen_colour(rand_farbe);
    s.set_pen_width(std::max(1, a.laenge(1)));
    s.set_brush_colour(farbe);
    rechteck(s, a, links, oben, rechts, unten);
    // The text cells take the key's colour, so the labels sit on the key.
    if (!t.unten) {
        schrift(s, a, schrift_hoehe, false, rand_farbe);
        text(s, a, links + 3, oben + 3, std::string(t.name));
        return;
    }
    schrift(s, a, tasten_schrift, true, colour::black);
    // A letter is a key whose Shift character is the capital of its plain one and differs from it.
    // Only its capital is shown.
    const bool buchstabe = t.oben && cp1252_upper(t.unten) == t.oben && t.oben != t.unten;
    if (buchstabe) {
        text(s, a, links + 4, oben + 2, std::string(1, t.oben));
    } else {
        if (t.oben)
            text(s, a, links + 4, oben + 2, std::string(1, t.oben));
        // The space bar shows no character.
        if (t.unten != ' ')
            text(s, a, links + 4, oben + 18, std::string(1, t.unten));
    }
    if (t.altgr) {
        schrift(s, a, schrift_hoehe, false, colour::blue);
        // Right-aligned by the width of one character, 7 units at height 14.
        text(s, a, rechts - 3 - textbreite(1, schrift_hoehe), oben + 19, std::string(1, t.altgr));
    }
}

void zeichnen(surface& s, const fehlerbild& b, const abbildung& a)
{
    for (const taste& t : tastatur)
        taste_zeichnen(s, a, b, t);

    // The caption's text cells are white, in line with the key labels taking their key's colour.
    s.set_brush_colour(colour::white);
    schrift(s, a, schrift_hoehe, false, colour::black);
    text(s, a, 0, legende_oben, "Farbe: Anteil falsch beim ersten Versuch (Zeichen mit Fehlern in der Liste)");
    int x = 0;
    for (const farbstufe& f : farbstufen) {
        s.set_pen_colour(rand_farbe);
        s.set_pen_width(std::max(1, a.laenge(1)));
        s.set_brush_colour(f.farbe);
        rechteck(s, a, x, legende_felder, x + 20, legende_felder + 20);
        s.set_brush_colour(colour::white);
        schrift(s, a, schrift_hoehe, false, colour::black);
        text(s, a, x + 25, legende_felder + 3, std::string(f.text));
        // The next swatch starts after the gap, the swatch, the label's width and 15 units more.
        x += 25 + textbreite(f.text.size(), schrift_hoehe) + 15;
    }
}

}  // namespace

const taste* taste_von(unsigned char c)
{
    // Checked first, because the key list holds zeros for missing Shift or AltGr characters, which
    // would otherwise match.
    if (c == 0)
        return nullptr;
    const char z = static_cast<char>(c);
    for (const taste& t : tastatur)
        if (t.unten && (t.unten == z || t.oben == z || t.altgr == z))
            return &t;
    return nullptr;
}

zeichen_zahlen tasten_zahlen(const fehlerbild& b, const taste& t)
{
    zeichen_zahlen summe;
    // A key's share pools its plain, Shift and AltGr characters; zero characters are skipped.
    for (char c : {t.unten, t.oben, t.altgr}) {
        if (!c)
            continue;
        const zeichen_zahlen& z = b.von(c);
        summe.vorkommen += z.vorkommen;
        summe.falsch += z.falsch;
        summe.grossklein += z.grossklein;
        summe.gezeigt += z.gezeigt;
    }
    return summe;
}

int farbstufe_von(const zeichen_zahlen& z)
{
    // Bands are chosen by integer comparison against the share. 3 wrong of 20 fails 30 < 20 and
    // passes 12 < 20, so band 2 (15 %).
    const std::int64_t n = z.versuche();
    // With no tries the key gets band 5, for "nicht getippt".
    if (n <= 0)
        return 5;
    if (z.falsch == 0)
        return 0;
    if (z.falsch * 10 < n)
        return 1;
    if (z.falsch * 4 < n)
        return 2;
    if (z.falsch * 2 < n)
        return 3;
    return 4;
}

void tastatur_zeichnen(surface& s, const fehlerbild& b, int breite, int hoehe)
{
    white_window_area(s, breite, hoehe);
    // As large as the rectangle allows, keeping the keys square.
    abbildung a;
    // The products are taken in 64 bits. At 1200 by 400, 300000 > 240000, so the height rules: the
    // scale is 400 / 250 and the picture is 960 wide.
    if (static_cast<long long>(breite) * tastatur_hoehe <= static_cast<long long>(hoehe) * tastatur_breite)
        a = {0, 0, std::max(1, breite), tastatur_breite, 1};
    else
        a = {0, 0, std::max(1, hoehe), tastatur_hoehe, 1};
    zeichnen(s, b, a);
}

void tastatur_drucken(surface& s, const fehlerbild& b, int links, int oben, int einheit)
{
    // Each drawing unit becomes einheit tenths of a millimetre, and y goes negative down the page.
    zeichnen(s, b, abbildung{links, oben, std::max(1, einheit), 1, -1});
}
