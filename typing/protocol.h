#pragma once
// The protocol record: one page of fixed-pitch lines documenting one typing exercise, held
// in `protokoll` (lines 1..50, each cut after 70 characters).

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
