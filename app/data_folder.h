#pragma once
// The data folder: the working folder's one-line file dateipfad.ina names it, or holds the
// first-run mark "x" until the teacher has chosen one. The first-run set-up stores the chosen
// path, creates the folder and copies the settings file that comes with the program into it.
//
// dateipfad.ina and its first-run mark are read and written in settings/data_path_file.h. The
// settings file that comes with the program lies in the working folder, under the name it has
// in the data folder (einstellungsdatei_name).
//
// Glossary: datpfad data folder path · erster Start first run · einrichten set up.

#include <string_view>

#include "base/io_result.h"
#include "settings/data_path_file.h"
#include "settings/settings_file.h"

struct shared_state;

// Reads the first line of dateipfad.ina into datpfad; further lines are ignored. On a
// failure datpfad keeps its previous value.
io_result datpfad_lesen(shared_state& state);

// True while dateipfad.ina holds the first-run mark.
[[nodiscard]] bool erster_start(const shared_state& state);

// The first-run set-up with the folder the teacher typed: datpfad becomes the input with a
// closing backslash, dateipfad.ina names it, the folder is created with its missing parents,
// and the working folder's kvt.ina is copied into it. Stops at the first failed step; the
// steps done before stay done.
io_result datenordner_einrichten(shared_state& state, std::string_view eingabe);
