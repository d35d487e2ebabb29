/*
 * Turns each protocol's mark strings into counts per character, sums those counts over a pupil's
 * protocols and over a class, then ranks and words the weakest characters. zeichen_zaehlen walks
 * the marks against the exercise lines and rejects the whole protocol on any mismatch.
 * fehlerbild_von calls it once per protocol and folds each result in with hinzufuegen, or counts a
 * rejected protocol in uebergangen. klassen_fehlerbild sums the pupils the same way, while
 * schwaechste_zeichen and schwaeche_text only read a finished fehlerbild.
 */
#include "overview/zeichen_fehler.h"

#include <algorithm>

#include "base/cp1252.h"

bool fehlerbild::leer() const
{
    return std::all_of(zeichen.begin(), zeichen.end(), [](const zeichen_zahlen& z) { return z.vorkommen == 0; });
}

std::optional<fehlerbild> zeichen_zaehlen(const std::vector<std::string>& zeilen,
                                          const std::vector<std::string>& marken)
{
    fehlerbild b;
    // Set by the first '#'; from then on any later mark line that is not empty rejects the
    // protocol.
    bool ende = false;
    for (std::size_t k = 0; k < marken.size(); ++k) {
        const std::string& m = marken[k];
        if (ende && !m.empty())
            return std::nullopt;
        const std::string leer;
        // A mark line with no text line is read against an empty text, so any mark in it fails the
        // bounds check below.
        const std::string& text = k < zeilen.size() ? zeilen[k] : leer;
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (m[i] == '#') {
                // The exercise ended here: nothing may follow in this line or below.
                if (i + 1 != m.size())
                    return std::nullopt;
                ende = true;
                break;
            }
            if (i >= text.size())
                return std::nullopt;
            // The text's byte is cast to unsigned char, so bytes above 127 index entries 128 to
            // 255 instead of going negative.
            zeichen_zahlen& z = b.zeichen[static_cast<unsigned char>(text[i])];
            switch (m[i]) {
            case '.': break;
            case '!': ++z.falsch; break;
            case '>':
            case '<':
                ++z.falsch;
                ++z.grossklein;
                break;
            case 'z': ++z.gezeigt; break;
            default: return std::nullopt;
            }
            // Every accepted mark counts as an occurrence, 'z' included, so versuche() leaves out
            // the shown positions.
            ++z.vorkommen;
        }
    }
    b.protokolle = 1;
    return b;
}

void hinzufuegen(fehlerbild& summe, const fehlerbild& b)
{
    for (std::size_t c = 0; c < summe.zeichen.size(); ++c) {
        zeichen_zahlen& s = summe.zeichen[c];
        const zeichen_zahlen& z = b.zeichen[c];
        s.vorkommen += z.vorkommen;
        s.falsch += z.falsch;
        s.grossklein += z.grossklein;
        s.gezeigt += z.gezeigt;
    }
    summe.protokolle += b.protokolle;
    summe.uebergangen += b.uebergangen;
}

fehlerbild fehlerbild_von(const schueler_ordner& s, int letzte)
{
    fehlerbild summe;
    const std::vector<const protokoll_werte*> alle = lesbare_protokolle(s);
    const std::size_t n = letzte > 0 ? std::min(alle.size(), static_cast<std::size_t>(letzte)) : alle.size();
    // Takes the last n entries of the list; with 5 readable protocols and letzte 3, i runs from 2
    // to 4, and an empty list runs no pass.
    for (std::size_t i = alle.size() - n; i < alle.size(); ++i) {
        if (const auto b = zeichen_zaehlen(alle[i]->zeilen, alle[i]->marken))
            hinzufuegen(summe, *b);
        else
            ++summe.uebergangen;
    }
    return summe;
}

fehlerbild klassen_fehlerbild(const std::vector<schueler_ordner>& schueler, int letzte)
{
    fehlerbild summe;
    for (const schueler_ordner& s : schueler)
        hinzufuegen(summe, fehlerbild_von(s, letzte));
    return summe;
}

std::vector<unsigned char> schwaechste_zeichen(const fehlerbild& b, int anzahl)
{
    std::vector<unsigned char> liste;
    for (int c = 0; c < 256; ++c)
        if (b.zeichen[c].falsch > 0)
            liste.push_back(static_cast<unsigned char>(c));
    // a/b before c/d compared as fractions, without dividing.
    std::stable_sort(liste.begin(), liste.end(), [&b](unsigned char x, unsigned char y) {
        const zeichen_zahlen &zx = b.zeichen[x], &zy = b.zeichen[y];
        if (zx.falsch != zy.falsch)
            return zx.falsch > zy.falsch;
        // Three wrong of 4 tries against three wrong of 10: 3*10 > 3*4, so the first ranks higher.
        // The max with 1 keeps a character with no tries of its own from zeroing the product, and
        // the stable sort keeps ascending byte order on a full tie.
        return zx.falsch * std::max<std::int64_t>(zy.versuche(), 1)
               > zy.falsch * std::max<std::int64_t>(zx.versuche(), 1);
    });
    // A negative anzahl keeps the whole list.
    if (anzahl >= 0 && liste.size() > static_cast<std::size_t>(anzahl))
        liste.resize(static_cast<std::size_t>(anzahl));
    return liste;
}

std::string zeichen_name(unsigned char c)
{
    // A lone punctuation mark before a colon is easily overlooked in a list.
    struct name {
        char zeichen;
        const char* text;
    };
    static constexpr name namen[] = {
        {' ', "Leertaste"},      {'.', "Punkt"},        {',', "Komma"},
        {':', "Doppelpunkt"},    {';', "Semikolon"},    {'-', "Bindestrich"},
        {'!', "Ausrufezeichen"}, {'?', "Fragezeichen"}, {'"', "Anf\xFChrungszeichen"},
        {'\'', "Apostroph"},
    };
    for (const name& n : namen)
        if (static_cast<unsigned char>(n.zeichen) == c)
            return n.text;
    return std::string(1, static_cast<char>(c));
}

std::string schwaeche_text(const fehlerbild& b, unsigned char c)
{
    const zeichen_zahlen& z = b.zeichen[c];
    const std::string gk = " Gro\xDF-/Kleinfehler";
    // When every error was a case error, both cases are named: 'B' with 4 wrong, all of them case
    // errors, gives "B/b: 4 Groß-/Kleinfehler"; a character with no other case keeps just its
    // name.
    if (z.falsch > 0 && z.grossklein == z.falsch) {
        const char anders = cp1252_upper(static_cast<char>(c)) == static_cast<char>(c)
                                ? cp1252_lower(static_cast<char>(c))
                                : cp1252_upper(static_cast<char>(c));
        std::string name = zeichen_name(c);
        if (anders != static_cast<char>(c))
            name += std::string("/") + anders;
        return name + ": " + std::to_string(z.grossklein) + gk;
    }
    std::string text =
        zeichen_name(c) + ": " + std::to_string(z.falsch) + " von " + std::to_string(z.versuche()) + " falsch";
    if (z.grossklein > 0)
        text += ", davon " + std::to_string(z.grossklein) + gk;
    return text;
}
