#pragma once
// The four worksheet options as the settings section "lok" holds them: Schrift (0..3),
// Groesse (0..2), obendruck (0, 1) and bpunkte (0, 1).

struct shared_state;

// Brings each option into its range, to the nearest value it can take, so that what the
// dialog's radio groups show is what the page uses and what "weiter" stores. Only a damaged
// settings file gives values outside; valid values stay as they are.
void optionen_begrenzen(shared_state& state);
