#pragma once
// Which characters trip a pupil: per character of the exercise text, how often it came up
// in the stored protocols and how its first try went, read from the mark line under each
// exercise line ("." right, "!" wrong, ">" "<" letter-case error, "z" text shown first, "#"
// where the exercise ended). A mark stands under the character it judged, so the expected
// character carries the count: a blank is the space bar, a comma the comma key.
//
// Glossary: Zeichen character · Vorkommen occurrences · falsch first try wrong (letter-case
// errors included, as the protocol's own count) · grossklein letter-case errors · gezeigt
// "Text zeigen" pressed before the first try · Versuche first tries · Fehlerbild the counts
// of every character over some protocols · übergangen left out.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "overview/protocol_reader.h"

struct zeichen_zahlen {
    std::int64_t vorkommen = 0;
    std::int64_t falsch = 0;
    std::int64_t grossklein = 0;
    std::int64_t gezeigt = 0;
    // A position shown first had no first try of the pupil's own.
    [[nodiscard]] std::int64_t versuche() const { return vorkommen - gezeigt; }
    bool operator==(const zeichen_zahlen&) const = default;
};

struct fehlerbild {
    std::array<zeichen_zahlen, 256> zeichen{};  // by the character's Windows-1252 byte
    int protokolle = 0;                         // protocols counted
    int uebergangen = 0;                        // readable protocols whose marks do not fit their lines
    [[nodiscard]] const zeichen_zahlen& von(char c) const { return zeichen[static_cast<unsigned char>(c)]; }
    // Whether any character came up at all.
    [[nodiscard]] bool leer() const;
};

// The counts of one protocol's exercise lines and mark strings (ten each, as the reader keeps
// them). Positions after the "#" were never reached and do not count. None when the marks do
// not fit the lines: a mark the program never writes, more marks than the line has characters,
// or marks after the end; such a file was changed by hand or damaged, and its marks would be
// taken against the wrong characters.
[[nodiscard]] std::optional<fehlerbild> zeichen_zaehlen(const std::vector<std::string>& zeilen,
                                                        const std::vector<std::string>& marken);

// Adds `b` to `summe`.
void hinzufuegen(fehlerbild& summe, const fehlerbild& b);

// Which of a pupil's protocols count: all, or the newest few.
inline constexpr int alle_protokolle = 0;

// A pupil's counts over the readable protocols (the newest `letzte` of them by date, all for
// alle_protokolle). Files that are no protocol are left out; they are named on the page.
[[nodiscard]] fehlerbild fehlerbild_von(const schueler_ordner& s, int letzte = alle_protokolle);

// The class's counts: every pupil's, each over their newest `letzte` protocols.
[[nodiscard]] fehlerbild klassen_fehlerbild(const std::vector<schueler_ordner>& schueler, int letzte = alle_protokolle);

// The characters that went wrong most often at the first try, most first (ties by the higher
// share of first tries, then by the character's byte), at most `anzahl`.
[[nodiscard]] std::vector<unsigned char> schwaechste_zeichen(const fehlerbild& b, int anzahl = 10);

// A character as a teacher reads it in a list: the blank as "Leertaste", the common
// punctuation marks by their names ("Punkt", "Komma"), others as themselves.
[[nodiscard]] std::string zeichen_name(unsigned char c);

// One line of the list of weakest characters, Windows-1252: "ä: 6 von 14 falsch", with ",
// davon 2 Groß-/Kleinfehler" where some were case errors, or "B/b: 4 Groß-/Kleinfehler" where
// every error was one. "von" counts the first tries.
[[nodiscard]] std::string schwaeche_text(const fehlerbild& b, unsigned char c);
