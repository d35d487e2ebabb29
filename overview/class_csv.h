#pragma once
// The class table as a CSV file for a spreadsheet: one line per pupil in the order shown, the
// class row last. Fields are separated by semicolons and numbers carry a decimal comma, as
// LibreOffice and Excel read them with German settings. The file is UTF-8 with a byte order
// mark: both programs then take it as UTF-8 on their own, so umlauts arrive intact, which
// neither promises for Windows-1252. Lines end in CR LF. Working times are minutes with a
// decimal comma (3:07 is 3,12), because a spreadsheet reads "3:07" as three hours.

#include <string>
#include <vector>

#include "overview/class_table.h"

// The file's bytes.
[[nodiscard]] std::string klasse_csv(const std::vector<klassen_zeile>& zeilen, const klassen_zeile& gesamt);
