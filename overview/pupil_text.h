#pragma once
// The lines of a pupil's page: the protocols newest first (by their stored date, a tie by
// file number), each with its date, options, figures and exercise lines with their marks as
// stored, then every entry that is no protocol with its reason. A pupil without protocols
// reads "noch keine Protokolle".
//
// The share right at the first try is taken against what was typed; for an exercise stopped
// before the end of its text the share of the whole text and where it stopped follow.

#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "overview/progress_chart.h"
#include "surface/surface.h"

struct seiten_zeile {
    enum class art { kopf, zahlen, text, marken, nicht_lesbar, leer };
    art was = art::leer;
    std::string text;  // Windows-1252
};

inline constexpr const char* keine_protokolle = "noch keine Protokolle";

[[nodiscard]] std::vector<seiten_zeile> schuelerseite(const schueler_ordner& s);

// The chart's points, oldest first.
[[nodiscard]] std::vector<verlauf_punkt> verlauf_von(const schueler_ordner& s);

// "1 Protokoll", "2 Protokolle".
[[nodiscard]] std::string protokolle_text(std::size_t anzahl);

// The page's title: "Anna: 2 Protokolle, 1 nicht lesbar", the name's blanks at either end
// shown as in the table.
[[nodiscard]] std::string seiten_titel(const schueler_ordner& s);

// The options line as the protocol stored it: "Vorlage: ..." from the flags read back.
[[nodiscard]] std::string vorlage_text(const protokoll_werte& w);

// The colour of a mark as the typing window colours right and wrong: "." green, the marks of
// a first try gone wrong (">", "<", "!", "z") red, "#" where the exercise ended blue; any
// other character black.
[[nodiscard]] rgb marken_farbe(char marke);
