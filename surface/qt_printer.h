#pragma once
// The system's default printer through CUPS: each document is one job on A4 on the
// destination that is the default when BeginDoc runs. The code that speaks to the printer
// system is a module of its own (libzorbel05-drucker.so), loaded at the first document.

#include <filesystem>

#include "surface/printer_port.h"

[[nodiscard]] printer_port& system_printer();

// The default printer of the printing module that belongs to the program at `programm`,
// loaded on first use; none when the module is missing there (the reasons go to stderr).
[[nodiscard]] printer_port* druckmodul_laden(const std::filesystem::path& programm);
