#pragma once
// The system's default printer through QPrinter and CUPS.

#include "surface/printer_port.h"

[[nodiscard]] printer_port& system_printer();
