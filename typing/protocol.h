#pragma once
// The protocol record: one page of fixed-pitch lines documenting one typing exercise, held
// in `protokoll` (lines 1..50, each cut after 70 characters). Lines 1 to 33 are shown on
// screen, lines 1 to 35 stored and printed.
//
// Line map: 1 name and date (a placeholder until the name is known), 2 title and date (empty
// once the name is known), 3..22 each exercise line followed by its mark string, 24 the
// option line ("Vorlage: ..."), 25..30 the six counts, 31 the working time, 35 the file's
// path. The count labels are 38 characters wide, so every value starts in column 39.
//
// Glossary: Protokoll protocol · Abschluss end of the exercise · Auswertung evaluation ·
// Kopf head line · Pfad path · Arbeitszeit working time · Vorlage the model text.

#include <string_view>

struct shared_state;

// Lines 1 to 33 are shown on screen; lines 1 to 35 are stored and printed, and line 35 holds
// the file's path.
inline constexpr int angezeigte_zeilen = 33;
inline constexpr int protokoll_zeilen = 35;

// The fixed texts of the stored lines, shared with every reader of protocol files.
inline constexpr std::string_view protokoll_titel = "TippNachProtokoll, ";
inline constexpr std::string_view kopf_anfang = "Name: ";
inline constexpr int optionszeile_nummer = 24;
inline constexpr std::string_view vorlage_anfang = "Vorlage: ";
inline constexpr std::string_view vorlage_unveraendert = "ohne \xC4nderungen am Text";
inline constexpr std::string_view vorlage_klein = "nur Kleinbuchstaben";
inline constexpr std::string_view vorlage_gross = "nur Gro\337buchstaben";
inline constexpr std::string_view vorlage_ohne_leerzeichen = "  ohne Leerzeichen";
inline constexpr std::string_view vorlage_ohne_satzzeichen = "  ohne Satzzeichen";

// Lines 25 to 30: a label of 38 characters, the value in decimal, a suffix.
struct zaehlzeile_form {
    std::string_view beschriftung;
    std::string_view nachsatz;
};
inline constexpr int erste_zaehlzeile = 25;
inline constexpr zaehlzeile_form zaehlzeilen[6] = {
    {"ges. Text erfordert:                  ", " richtige Eingaben"},   // soll
    {"Arbeit beendet nach der        ( # )  ", ". richtigen Eingabe"},  // richtig
    {"sofort richtige Eingaben:      ( . )  ", ""},                     // sofort
    {"zun\344chst falsche Eingaben:     ( ! )  ", ""},                  // falsch
    {"  incl. gro\xDF/klein-Fehler:    ( > < ) ", ""},                  // grossklein
    {"zun\344chst Zeigetaste gedr\374ckt:  ( z )  ", " mal"},           // zeigen
};
// Line 31: the label, minutes, ":", seconds as two digits, the suffix.
inline constexpr int zeitzeile_nummer = 31;
inline constexpr std::string_view zeit_beschriftung = "Arbeitszeit:                          ";
inline constexpr std::string_view zeit_nachsatz = " min";

// End of the exercise: lines 1, 2, 3 to 22 and 31 (working time) on an emptied record.
void protokoll_abschluss(shared_state& state);
// The dialog opens: the option line 24 and the six count lines 25 to 30.
void protokoll_auswertung(shared_state& state);
// The name is confirmed: line 1 with name, title and date; line 2 empty.
void protokoll_kopf(shared_state& state, std::string_view name);
// Before output: line 35, the path of the protocol file.
void protokoll_pfad(shared_state& state, std::string_view pfad);
