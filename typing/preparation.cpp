/*
 * Turns the text box's displayed lines into the exercise lines. Empty lines are dropped, each kept
 * line is trimmed into unveraendert, and a copy of it gets the teacher's changes for veraendert.
 */
#include "typing/preparation.h"

#include <algorithm>

#include "app/shared_state.h"
#include "base/cp1252.h"

namespace {

bool retained(unsigned char c)
{
    // ASCII letters, digits and the blank are kept, along with the umlaut and ß bytes listed
    // below.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    switch (c) {
    case 0xE4:  // ä
    case 0xF6:  // ö
    case 0xFC:  // ü
    case 0xDF:  // ß
    case 0xC4:  // Ä
    case 0xD6:  // Ö
    case 0xDC:  // Ü
        return true;
    default: return false;
    }
}

}  // namespace

std::string zeile_trimmen(std::string_view line)
{
    const auto last = line.find_last_not_of(' ');
    // Empty or all-blank input ends here as a single blank; otherwise "  ab  " keeps "ab" and
    // becomes "ab ".
    if (last == std::string_view::npos)
        return " ";
    const auto first = line.find_first_not_of(' ');
    std::string trimmed(line.substr(first, last - first + 1));
    trimmed += ' ';
    return trimmed;
}

std::string satzzeichen_entfernen(std::string_view line)
{
    std::string kept;
    kept.reserve(line.size());
    for (char c : line)
        if (retained(static_cast<unsigned char>(c)))
            kept += c;
    return kept;
}

std::string leerzeichen_entfernen(std::string_view line)
{
    std::string kept(line);
    kept.erase(std::remove(kept.begin(), kept.end(), ' '), kept.end());
    return kept;
}

void uebungstext_vorbereiten(shared_state& state, const std::vector<std::string>& display_lines)
{
    for (int k = 1; k <= uebungszeilen_max; ++k) {
        state.unveraendert[k].clear();
        state.veraendert[k].clear();
    }

    // Lines past the tenth displayed one are not looked at, so an empty line among the first
    // ten shortens the exercise rather than pulling up the eleventh.
    const std::size_t examined = std::min<std::size_t>(display_lines.size(), uebungszeilen_max);
    int stored = 0;
    // Kept lines are packed into slots 1, 2, … in order, so textzeilen counts only the non-empty
    // ones.
    for (std::size_t i = 0; i < examined; ++i)
        if (!display_lines[i].empty())
            state.veraendert[++stored] = display_lines[i];
    state.textzeilen = stored;

    for (int k = 1; k <= state.textzeilen; ++k) {
        std::string line = zeile_trimmen(state.veraendert[k]);
        state.unveraendert[k] = line;
        // The changes act on the trimmed copy in this order: punctuation, then blanks, then letter
        // case. With Leerzeichen set, the final blank goes too.
        if (state.Satzzeichen == 1)
            line = satzzeichen_entfernen(line);
        if (state.Leerzeichen == 1)
            line = leerzeichen_entfernen(line);
        if (state.textvar == 1)
            line = cp1252_lower(line);
        else if (state.textvar == 2)
            line = cp1252_upper(line);
        state.veraendert[k] = std::move(line);
    }
}
