#pragma once
// The class table as a real spreadsheet file (.xlsx, written by libxlsxwriter): numbers as
// numbers with the decimals the table shows, dates as dates, working times as durations
// (m:ss), the group titles over their columns, columns as wide as their contents, the heads
// and the name column kept in view while scrolling, a filter on the pupils' rows (the class
// row stays below it), and A4 landscape, one page wide, for printing it from the spreadsheet.
// A second sheet, "Fehler je Zeichen", holds the error picture of the class and of each pupil:
// one row per character with its occurrences, wrong first tries, letter-case errors and
// positions shown first, with a filter to pick one pupil.

#include <string>
#include <string_view>

#include "base/io_result.h"
#include "overview/class_export.h"

// Writes the workbook to a native path, whole or not at all: it is written beside the
// target under a temporary name and takes the target's name only once it is complete.
// Without `zeichen` (or with none), the workbook has the class table alone.
[[nodiscard]] io_result klasse_xlsx_schreiben(const export_tabelle& tabelle, const std::string& pfad,
                                              const std::vector<zeichen_zeile>& zeichen = {});

// The width of each column in characters, as the file sets it: the widest cell, or the
// longest word of its head and a third of the head (heads wrap), with a little room.
[[nodiscard]] std::vector<double> xlsx_spaltenbreiten(const export_tabelle& tabelle);
