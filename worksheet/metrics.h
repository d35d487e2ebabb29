#pragma once
// Size metrics of a worksheet: the box widths, the lines a page takes and the font height
// that lets the text box show exactly those lines.
//
// Glossary: Groesse size (0 = 10 mm, 1 = 15 mm, 2 = 20 mm) · breite width slots 1..8, in
// 0.1 mm · seitenzeilen text lines per page · masse setzen set the measures.

#include <optional>

struct shared_state;

// Sets `breite` and `seitenzeilen` from `Groesse` and yields the text box font height (cell
// height in screen pixels). A size outside 0..2 changes nothing and yields nothing.
std::optional<int> masse_setzen(shared_state& state);
