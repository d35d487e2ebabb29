#pragma once
// The class table as a CSV file that a spreadsheet opens right with its default import, in
// LibreOffice (which ticks comma, semicolon and tab as separators alike, and detects dates
// and other special numbers) and in a German Excel (semicolon, decimal comma):
// - fields are separated by semicolons, and every field that holds a comma, a semicolon, a
//   tab, a quote or a line end stands in double quotes: "85,7" stays one number in a
//   spreadsheet that splits at commas too;
// - numbers carry a decimal comma, dates are dd.mm.yyyy, working times are minutes with a
//   decimal comma (3:07 is "3,12"), because a spreadsheet reads "3:07" as three hours;
// - no head is a word a spreadsheet takes for a value ("falsch" would become the truth
//   value FALSCH), and a text that begins like a formula (= + - @) gets a leading blank, so
//   that no spreadsheet runs it;
// - UTF-8 with a byte order mark: both programs then take it as UTF-8 on their own, so
//   umlauts arrive intact, which neither promises for Windows-1252. Lines end in CR LF.
// One line per pupil in the order shown, the class row last. Empty cells stand for figures
// that cannot be had.

#include <string>

#include "overview/class_export.h"

// The file's bytes.
[[nodiscard]] std::string klasse_csv(const export_tabelle& tabelle);
