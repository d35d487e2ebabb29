#include "overview/uebungswoerter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include "base/cp1252.h"

namespace {

constexpr std::size_t kuerzestes_wort = 3;
constexpr std::size_t laengstes_wort = 10;
constexpr std::size_t beste_laenge = 5;
// A letter is rare when fewer than one in this many letters of the list is one of it (q, x,
// y, j in German).
constexpr std::int64_t selten_teiler = 200;
// A letter is weak when at least one in this many of its first tries went wrong: a slip
// now and then on a letter typed a hundred times is no reason to practise it.
constexpr std::int64_t schwach_teiler = 10;

bool kleinbuchstabe(char c) { return cp1252_upper(c) != c || c == '\xDF'; }

// German letters only: a to z, the umlauts and ß. Accented foreign letters are left out.
bool deutscher_buchstabe(char c)
{
    const char k = cp1252_lower(c);
    return (k >= 'a' && k <= 'z') || k == '\xE4' || k == '\xF6' || k == '\xFC' || k == '\xDF';
}

bool kindgerecht(const std::string& w)
{
    if (w.size() < kuerzestes_wort || w.size() > laengstes_wort)
        return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (!deutscher_buchstabe(w[i]))
            return false;
        if (i > 0 && !kleinbuchstabe(w[i]))
            return false;
    }
    return true;
}

// FNV-1a: the same word gives the same number on every machine.
std::uint32_t mischung(const std::string& w)
{
    std::uint32_t h = 2166136261u;
    for (char c : w) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

std::vector<std::string> woerter_aus(std::string_view utf8)
{
    std::vector<std::string> woerter;
    std::set<std::string> gesehen;
    std::size_t anfang = 0;
    while (anfang < utf8.size()) {
        std::size_t ende = utf8.find('\n', anfang);
        if (ende == std::string_view::npos)
            ende = utf8.size();
        std::string_view zeile = utf8.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.remove_suffix(1);
        // A character the code page lacks comes back as '?', which no word holds.
        std::string wort = utf8_to_cp1252(zeile);
        if (kindgerecht(wort) && gesehen.insert(wort).second)
            woerter.push_back(std::move(wort));
    }
    // A form with an added -s or -es (Bades, Beils: genitives, plurals) goes where the list
    // has the word itself: the plain form reads easier.
    std::erase_if(woerter, [&gesehen](const std::string& w) {
        if (!w.ends_with('s'))
            return false;
        const std::string ohne_s = w.substr(0, w.size() - 1);
        return gesehen.count(ohne_s) > 0
               || (ohne_s.ends_with('e') && gesehen.count(ohne_s.substr(0, ohne_s.size() - 1)) > 0);
    });
    return woerter;
}

std::optional<std::vector<std::string>> woerter_lesen(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    if (datei.bad())
        return std::nullopt;
    return woerter_aus(bytes);
}

std::vector<char> uebungsbuchstaben(const fehlerbild& b)
{
    std::vector<char> buchstaben;
    for (unsigned char c : schwaechste_zeichen(b, -1)) {
        const zeichen_zahlen& z = b.zeichen[c];
        if (deutscher_buchstabe(static_cast<char>(c)) && z.falsch * schwach_teiler >= z.versuche())
            buchstaben.push_back(static_cast<char>(c));
    }
    if (buchstaben.size() > static_cast<std::size_t>(uebungszeilen_hoechstens))
        buchstaben.resize(uebungszeilen_hoechstens);
    return buchstaben;
}

std::vector<std::string> uebungszeilen_von(const fehlerbild& b, const std::vector<std::string>& woerter)
{
    const std::vector<char> schwach = uebungsbuchstaben(b);
    if (schwach.empty() || woerter.empty())
        return {};

    // How often each letter occurs in the list, case folded: the guide to rare letters.
    std::array<std::int64_t, 256> haeufigkeit{};
    std::int64_t alle = 0;
    for (const std::string& w : woerter)
        for (char c : w) {
            ++haeufigkeit[static_cast<unsigned char>(cp1252_lower(c))];
            ++alle;
        }
    auto selten = [&](char c) {
        return haeufigkeit[static_cast<unsigned char>(cp1252_lower(c))] * selten_teiler < alle;
    };

    // Nouns (capitalised in German) before other words: the list holds every inflected form
    // of a verb ("tätet", "hehlt"), which a child reads badly, while its nouns are mostly
    // things a child knows.
    using rang = std::tuple<int, bool, std::size_t, int, std::uint32_t, std::string>;
    auto rang_von = [&](const std::string& w) {
        int seltene = 0, treffer = 0;
        for (char c : w) {
            seltene += selten(c) ? 1 : 0;
            treffer += std::count(schwach.begin(), schwach.end(), c) > 0 ? 1 : 0;
        }
        const bool kein_nomen = cp1252_lower(w.front()) == w.front();
        const std::size_t abstand = w.size() > beste_laenge ? w.size() - beste_laenge : beste_laenge - w.size();
        return rang{seltene, kein_nomen, abstand, -treffer, mischung(w), w};
    };

    // Per weak letter, its words best first.
    std::vector<std::vector<rang>> kandidaten(schwach.size());
    for (const std::string& w : woerter)
        for (std::size_t i = 0; i < schwach.size(); ++i)
            if (w.find(schwach[i]) != std::string::npos)
                kandidaten[i].push_back(rang_von(w));
    for (auto& k : kandidaten)
        std::sort(k.begin(), k.end());

    std::vector<std::string> zeilen;
    std::set<std::string> genommen;
    std::vector<std::size_t> naechstes(schwach.size(), 0);
    // Places a word; false when the lines are full.
    auto setzen = [&](const std::string& w) {
        if (!zeilen.empty() && zeilen.back().size() + 1 + w.size() <= uebungszeile_breite) {
            zeilen.back() += ' ' + w;
            return true;
        }
        if (zeilen.size() == static_cast<std::size_t>(uebungszeilen_hoechstens))
            return false;
        zeilen.push_back(w);
        return true;
    };
    // The weaker a letter, the more turns: the next word goes to the letter with the most
    // errors per word it has got so far (the weakest first on a tie).
    std::vector<std::int64_t> bekommen(schwach.size(), 0);
    for (;;) {
        std::size_t wahl = schwach.size();
        for (std::size_t i = 0; i < schwach.size(); ++i) {
            auto& k = kandidaten[i];
            while (naechstes[i] < k.size() && genommen.count(std::get<5>(k[naechstes[i]])))
                ++naechstes[i];
            if (naechstes[i] == k.size())
                continue;
            const std::int64_t fi = b.von(schwach[i]).falsch;
            if (wahl == schwach.size() || fi * (bekommen[wahl] + 1) > b.von(schwach[wahl]).falsch * (bekommen[i] + 1))
                wahl = i;
        }
        if (wahl == schwach.size())
            return zeilen;
        const std::string& w = std::get<5>(kandidaten[wahl][naechstes[wahl]]);
        if (!setzen(w))
            return zeilen;
        genommen.insert(w);
        ++bekommen[wahl];
    }
}
