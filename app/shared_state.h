#pragma once
// The program-wide state: one record that every window works on directly.
// Values travel from one window to the next only through these fields.
//
// Texts are Windows-1252 byte strings. Arrays that the program numbers from 1 have one
// unused slot 0, so that `veraendert[k]` means line k exactly as the windows speak of it.
//
// Glossary: datpfad data folder · zeilen lines of the settings file · Schrift script ·
// Groesse size · obendruck head of the page printed · bpunkte letter marks (0: with marks) ·
// umriss outline · grundlinie base line · woerter words · unveraendert/veraendert unchanged/
// changed exercise lines · marken mark strings · richtig right inputs · sofort right at the
// first try · falsch first try wrong · grossklein letter-case errors · zeigen "Text zeigen"
// presses · protokoll protocol record · schuelername pupil's name.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/io_result.h"
#include "base/short_text.h"

inline constexpr int einstellungszeilen_max = 60;   // lines of kvt.ina held in `zeilen`
inline constexpr int uebungszeilen_max = 10;   // exercise lines
inline constexpr int woerter_max = 80;            // words of one worksheet line
inline constexpr int umrisspunkte_max = 140;  // points of one word outline
inline constexpr int protokollzeilen_max = 50;   // protocol lines
inline constexpr int protokollzeile_laenge = 70;  // characters of one protocol line
inline constexpr int schuelername_laenge = 35;           // characters of `schuelername`

struct shared_state {
    // Paths. `datpfad` ends in a backslash once the data folder was chosen; empty while
    // dateipfad.ina has not been read, so paths built from it are relative to the working folder.
    std::string datpfad;
    std::string protdatei;
    std::string protordner;

    // The settings file as last read (lines 1..zeilenzahl). A file longer than the buffer
    // keeps its lines 61, 62, ... in weitere_zeilen, so that a rewrite loses none of them;
    // markenzeile counts through both, so a marker beyond line 60 is found too.
    std::array<std::string, einstellungszeilen_max + 1> zeilen{};
    std::int32_t zeilenzahl = 0;
    std::int32_t markenzeile = 0;
    std::vector<std::string> weitere_zeilen;
    // Not ok while the buffer holds less than the whole file: the read failed after the file
    // was opened. A rewrite from such a buffer would lose the rest, so it reports this instead.
    io_result puffer_fehler;

    // Worksheet working fields; only the building of one page uses them.
    std::int32_t buchstabennr = 0;
    std::int32_t xpos = 0;
    std::int32_t grundlinie = 0;
    std::int32_t buchstabenzahl = 0;
    std::int32_t wortzahl = 0;
    std::int32_t leerstelle = 0;  // position of the last blank found in the line
    std::array<std::string, woerter_max + 1> woerter{};
    char buchstabe = 0;

    // Exercise.
    double startzeit = 0;  // time of day in days, no date part
    double arbeitszeit = 0;
    double endzeit = 0;
    std::uint16_t stunden = 0;
    std::uint16_t minuten = 0;
    std::uint16_t sekunden = 0;
    std::uint16_t millisekunden = 0;
    std::array<std::string, uebungszeilen_max + 2> veraendert{};    // 1..10, slot 11 stays empty
    std::array<std::string, uebungszeilen_max + 2> unveraendert{};  // 1..10, slot 11 stays empty
    std::array<std::string, uebungszeilen_max + 2> marken{};        // 1..10, slot 11 stays empty

    // Outline of the current word, numbered from 0.
    std::array<std::int32_t, umrisspunkte_max> umrissx{};
    std::array<std::int32_t, umrisspunkte_max> umrissy{};

    // Worksheet settings (settings section "lok").
    std::int32_t Schrift = 0;
    std::int32_t Groesse = 0;
    std::int32_t obendruck = 0;
    std::int32_t bpunkte = 0;

    // Worksheet metrics, set by masse_setzen: width slots 1..8 in 0.1 mm, lines per page.
    std::array<std::int32_t, 9> breite{};
    std::int32_t seitenzeilen = 0;

    // Exercise counters and options (settings section "tn").
    std::int32_t spalte = 0;
    std::int32_t soll = 0;
    std::int32_t richtig = 0;
    std::int32_t sofort = 0;
    std::int32_t zeile = 0;
    std::int32_t textzeilen = 0;
    std::int32_t textvar = 0;
    std::int32_t Leerzeichen = 0;
    std::int32_t Satzzeichen = 0;
    bool veraenderung = false;
    std::int32_t falsch = 0;
    std::int32_t grossklein = 0;
    std::int32_t zeigen = 0;

    // Protocol.
    std::string optionszeile;  // the option line is put together here
    short_text<schuelername_laenge> schuelername;
    std::array<short_text<protokollzeile_laenge>, protokollzeilen_max + 1> protokoll{};  // 1..50
    bool protdrucken = false;
    bool protspeichern = false;
};
