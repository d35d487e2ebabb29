#pragma once
// Which data folder the overview reads: the one folder named on the command line, or the one
// dateipfad.ina in the working folder names, read exactly as the main program reads it.

#include <string>
#include <vector>

#include "base/io_result.h"

struct uebersicht_start {
    std::string datpfad;     // Windows form, ending in a backslash unless empty
    io_result fehler;        // reading dateipfad.ina failed: the working folder stands in
    bool erststart = false;  // dateipfad.ina still holds the first-run mark: no data folder yet
};

// `argumente`: the command line after the program's name, as the system gives it (UTF-8).
[[nodiscard]] uebersicht_start datenordner_bestimmen(const std::vector<std::string>& argumente);

// The line the window's status shows instead of the data folder when none is known: before
// the first set-up, or when dateipfad.ina is missing or cannot be read (naming the file and
// the working folder it was looked for in). Empty when the data folder is known.
[[nodiscard]] std::string start_hinweis(const uebersicht_start& start);
