#pragma once
// dateipfad.ina in the working folder: its first line names the data folder, or holds the
// first-run mark "x" until the teacher has chosen one. The program and the protocol overview
// read it alike.

#include <string>
#include <string_view>

#include "base/io_result.h"

// In the working folder, by this name.
inline constexpr std::string_view datenpfad_datei = "dateipfad.ina";
// The first line of dateipfad.ina before the first set-up; only this exact text counts.
inline constexpr std::string_view erststart_marke = "x";

// Reads the first line of dateipfad.ina; further lines are ignored. On a failure `zeile`
// keeps its previous value.
io_result datenpfad_zeile_lesen(std::string& zeile);
