#pragma once
// The system's default printer through QPrinter and CUPS: each document is one job on the
// destination that is the default when BeginDoc runs, on that printer's default paper.

#include "surface/printer_port.h"

[[nodiscard]] printer_port& system_printer();
