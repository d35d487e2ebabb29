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

// End of the exercise: lines 1, 2, 3 to 22 and 31 (working time) on an emptied record.
void protokoll_abschluss(shared_state& state);
// The dialog opens: the option line 24 and the six count lines 25 to 30.
void protokoll_auswertung(shared_state& state);
// The name is confirmed: line 1 with name, title and date; line 2 empty.
void protokoll_kopf(shared_state& state, std::string_view name);
// Before output: line 35, the path of the protocol file.
void protokoll_pfad(shared_state& state, std::string_view pfad);
