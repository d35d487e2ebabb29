#pragma once
// Where and how a protocol is filed: a folder per pupil's name under the data folder,
// "TippNachProt\<first 10 characters of the name>\", holding the numbered files 01.txt to
// 99.txt. A protocol takes the first free number, gaps included.
//
// The name becomes part of a path, so only the name characters may ever reach it: letters,
// digits, the blank, "-" and the small umlauts. None of them can lead out of the folder.
//
// Glossary: Namenszeichen name character · Ordner folder · Datei file · Nummer number ·
// speichern store · voll full.

#include <string>
#include <string_view>

#include "base/io_result.h"

struct shared_state;

// The folder in the data folder that holds every pupil's folder.
inline constexpr std::string_view protokoll_ordner_name = "TippNachProt\\";

inline constexpr int erste_dateinummer = 1;
inline constexpr int letzte_dateinummer = 99;
// What dateinummer_suchen answers when every number is taken.
inline constexpr int ordner_voll = letzte_dateinummer + 1;

// Characters a name may be typed with: Enter (which confirms it), the blank, "-", "0" to "9",
// "A" to "Z", "a" to "z", and ä ö ü. Not the capital umlauts, not ß, no control character.
[[nodiscard]] bool namenszeichen(char c);
// The text with every character dropped that cannot be part of a name (Enter too).
[[nodiscard]] std::string nur_namenszeichen(std::string_view text);

// The name's folder: its first 10 characters without blanks and dots at the end, as Windows
// names it (FAT refuses a name ending in either). Empty when nothing is left: such a name
// cannot be filed, like an empty one.
[[nodiscard]] std::string ordnername(std::string_view name);
// datpfad + "TippNachProt\" + ordnername(name) + "\".
[[nodiscard]] std::string protokoll_ordner(std::string_view datpfad, std::string_view name);
// The folder + the number with two digits + ".txt".
[[nodiscard]] std::string protokoll_datei(std::string_view ordner, int nummer);

// The first number from `ab` up to 99 whose name is free. Any entry of that name counts as
// taken: a file of any kind, hidden ones included, or a folder. ordner_voll when none is free.
[[nodiscard]] int dateinummer_suchen(std::string_view ordner, int ab = erste_dateinummer);

struct ablage {
    enum class ausgang {
        gespeichert,     // the file was written: `protdatei` names it
        nicht_angelegt,  // the file could not be created (nor its folder); `fehler` says why
        ordner_voll,     // every number was taken before the file could be created
        schreibfehler,   // writing or closing failed; `fehler` says how
    };
    ausgang ergebnis = ausgang::gespeichert;
    io_result fehler;
};

// Stores lines 1 to 35 of the record as the file `nummer` in `protordner`, never over an
// existing entry (an abandoned empty claim aside, see text_file::create_mode::exclusive): when another computer took that number since the search, the protocol
// moves on to the next free number. The file is written whole before it takes its number, so
// a run killed while storing leaves either a complete protocol or none under that number.
// `protdatei` and line 35 always name the file chosen.
[[nodiscard]] ablage protokoll_speichern(shared_state& state, int nummer);
