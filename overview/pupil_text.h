#pragma once
// The lines of a pupil's page: every entry of the pupil's folder in order of number, a
// protocol with its date, options, figures and exercise lines with their marks as stored, an
// entry that is no protocol with its reason.

#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "surface/surface.h"

struct seiten_zeile {
    enum class art { kopf, zahlen, text, marken, nicht_lesbar, leer };
    art was = art::leer;
    std::string text;  // Windows-1252
};

[[nodiscard]] std::vector<seiten_zeile> schuelerseite(const schueler_ordner& s);

// The options line as the protocol stored it: "Vorlage: ..." from the flags read back.
[[nodiscard]] std::string vorlage_text(const protokoll_werte& w);

// The colour of a mark as the typing window colours right and wrong: "." green, the marks of
// a first try gone wrong (">", "<", "!", "z") red, "#" where the exercise ended blue; any
// other character black.
[[nodiscard]] rgb marken_farbe(char marke);
