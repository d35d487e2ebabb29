#pragma once
// The settings file kvt.ina in the data folder: one section per module, a marker line
// ("lok", "tn") followed by one line of blank-separated values. Every other line stays as
// it is.
//
// The file's lines live in the buffer of the shared state between reading and writing:
// `zeilen` holds lines 1..60, `weitere_zeilen` any lines after the 60th, and `markenzeile`
// the number of the section's marker line (0: none), counted through both. A rewrite
// therefore keeps every line of a file of any length.
//
// A failed step ends the operation with its result; the window that called it shows the
// standard error box and ends its action.
//
// Glossary: abschnitt section · zeilen lines · markenzeile marker line · lesen read ·
// schreiben write · kopieren copy.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/io_result.h"

struct shared_state;

// The settings file's name, in the data folder and in the working folder.
inline constexpr std::string_view einstellungsdatei_name = "kvt.ina";

// datpfad followed by "kvt.ina"; relative to the working folder while datpfad is empty.
[[nodiscard]] std::string einstellungsdatei(const shared_state& state);

struct [[nodiscard]] abschnitt_gelesen {
    bool gefunden = false;  // the file could be opened; when not, that is no error
    io_result fehler;       // what stopped the read after the file was opened
};

// Reads the section's values into the fields, in order; leaves the file's lines in the buffer
// (zeilen, zeilenzahl, markenzeile). Only whether the file can be opened is tested silently:
// a file that cannot be opened is not `gefunden`, nothing is read, the fields keep their
// values and the buffer is empty. Every failure after that is `fehler`. The last marker line
// counts; without one the values are read from the top of the file. The end of the file reads
// as 0. A value that is no decimal integer stops the read with io_code::invalid_number; that
// field keeps its value, the ones read before keep their new values.
abschnitt_gelesen abschnitt_lesen(shared_state& state, std::string_view marker, std::span<std::int32_t* const> fields);

// Rewrites the file from the buffer with a new value line for the section read last: the
// lines up to the marker line, the values in decimal separated by single blanks, then the
// lines after the old value line. The new file replaces the old one only once it is complete,
// so a failed write leaves the previous file as it was. When the last read could not read the
// file whole, nothing is written and that read's failure is returned again.
io_result abschnitt_schreiben(shared_state& state, std::span<const std::int32_t> values);

// Copies a settings file line by line through the buffer: reads every line of `from` (and
// closes it) before it creates `to`, so copying a file onto itself keeps its lines. Every
// line ends in CR LF afterwards.
io_result einstellungen_kopieren(shared_state& state, std::string_view from, std::string_view to);

// Line i (1-based) of the buffer, through zeilen and weitere_zeilen; the number of lines held.
[[nodiscard]] const std::string& puffer_zeile(const shared_state& state, int i);
[[nodiscard]] int puffer_zeilenzahl(const shared_state& state);
