#pragma once
// The three exercise options as the settings file's section "tn" keeps them, in this order:
// textvar, Leerzeichen, Satzzeichen.
//
// Glossary: Optionen options · lesen read · Bereich range.

#include <cstdint>

#include "settings/settings_file.h"

struct shared_state;

// Reads the section "tn" straight into the options. As for every section, a value that is no
// number stops the read with the error, and the options read before it keep their new values.
abschnitt_gelesen tn_optionen_lesen(shared_state& state);

// The option a radio group of `items` items leaves after showing the value read: a value past
// the last item shows the last item, which then counts as clicked; a negative value shows no
// item, so nothing is clicked and the option keeps the value read.
[[nodiscard]] std::int32_t option_nach_anzeige(std::int32_t wert, int items);
