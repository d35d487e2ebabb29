#pragma once
// Reading one stored protocol back: the 35 lines the protocol dialog files under
// TippNachProt\<name>\NN.txt, whether written here or by the Windows program. A file that is
// not a protocol of exactly that form gives a reason instead of figures, so that a damaged or
// foreign file never reaches a figure of the class.
//
// Glossary: Protokoll protocol · Werte values · Grund reason · lesbar readable ·
// soll required right inputs · richtig right inputs made · sofort right at the first try ·
// falsch first try wrong · grossklein letter-case errors · zeigen "Text zeigen" presses ·
// Vorlage the options the teacher chose · Arbeitszeit working time · Tempo speed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shared_state.h"
#include "typing/protocol.h"


struct protokoll_werte {
    std::string datum;          // as stored after the title; empty when the head line lost it
    int datum_schluessel = 0;   // yyyymmdd of a date dd.mm.yyyy, else 0
    bool unveraendert = false;  // "ohne Änderungen am Text"
    bool kleinbuchstaben = false;
    bool grossbuchstaben = false;
    bool ohne_leerzeichen = false;
    bool ohne_satzzeichen = false;
    std::int32_t soll = 0, richtig = 0, sofort = 0, falsch = 0, grossklein = 0, zeigen = 0;
    std::int64_t sekunden = 0;  // working time as stored: minutes and seconds
    // The exercise lines as stored and their mark strings, 10 each; none where only the
    // figures were read.
    std::vector<std::string> zeilen, marken;
};

struct protokoll_lesung {
    bool lesbar = false;
    std::string grund;  // Windows-1252, why the file is no protocol
    protokoll_werte werte;
};

// The lines of one file, line ends removed. Only the lines themselves are judged. The
// exercise lines and their marks are kept only when asked for: the class table needs just
// the figures, a pupil's page the lines as well.
[[nodiscard]] protokoll_lesung protokoll_auslesen(const std::vector<std::string_view>& zeilen,
                                                  bool mit_uebungszeilen = true);

// The lines of a file's bytes as every text file of the program is read: LF ends a line, a
// CR just before it belongs to the line end, a last line without LF is a line too (a CR as
// the very last byte counting as its cut-short line end).
// The lines point into `bytes`.
[[nodiscard]] std::vector<std::string_view> dateizeilen(std::string_view bytes);

// The largest file taken for a protocol: 35 lines of 70 characters are 2.5 KB, so anything
// beyond this is another kind of file, and it is not read into memory whole.
inline constexpr std::size_t groesste_protokolldatei = 64 * 1024;

// Whether the pupil stopped before the end of the text ("Ende / Protokoll"): fewer right
// inputs made than the text required.
[[nodiscard]] bool abgebrochen(const protokoll_werte& werte);

// Right at the first try in per cent of the right inputs the pupil typed: of the whole text
// for a finished exercise, of the part typed for a stopped one, so that stopping early is not
// counted as a bad score. None when nothing was typed.
[[nodiscard]] std::optional<double> sofort_prozent(const protokoll_werte& werte);

// Right at the first try in per cent of the whole text required, also for a stopped exercise.
// None when the text required nothing.
[[nodiscard]] std::optional<double> text_prozent(const protokoll_werte& werte);

// How an exercise ended: "beendet", or "abgebrochen nach 36 von 72" with the right inputs
// made and required.
[[nodiscard]] std::string uebungsende(std::int32_t richtig, std::int32_t soll);

// Exercises shorter than this are left out of the speed: one second with a few keys gives
// hundreds of right inputs per minute, which no pupil types, and would move a class's mean.
inline constexpr std::int64_t kuerzeste_arbeitszeit = 5;  // seconds
// Right inputs per minute of working time; none for a working time under kuerzeste_arbeitszeit.
[[nodiscard]] std::optional<double> richtige_pro_minute(const protokoll_werte& werte);
