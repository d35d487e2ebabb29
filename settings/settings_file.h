#pragma once
// The settings file kvt.ina in the data folder: one section per module, a marker line
// ("lok", "tn") followed by one line of blank-separated values. Every other line stays as
// it is.

#include <cstdint>
#include <span>
#include <string_view>

#include "app/io_result.h"

struct shared_state;

// Reads the section's values into the fields, in order; leaves the file's lines in the buffer
// (zeilen, zeilenzahl, markenzeile). A missing file is no error: nothing is read.
io_result abschnitt_lesen(shared_state& state, std::string_view marker, std::span<std::int32_t* const> fields);

// Rewrites the file from the buffer with a new value line for the section read last.
io_result abschnitt_schreiben(shared_state& state, std::span<const std::int32_t> values);
