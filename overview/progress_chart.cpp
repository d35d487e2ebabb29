#include "overview/progress_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "surface/surface.h"

namespace {

constexpr int rand_links = 50;
constexpr int rand_rechts = 50;
constexpr int rand_oben = 30;
constexpr int rand_unten = 30;
constexpr int schrift_hoehe = 14;

struct flaeche {
    int links, oben, rechts, unten;
    int x(std::size_t i, std::size_t n) const
    {
        if (n <= 1)
            return (links + rechts) / 2;
        return links + static_cast<int>(std::lround(double(rechts - links) * double(i) / double(n - 1)));
    }
    int y(double anteil) const
    {
        anteil = std::clamp(anteil, 0.0, 1.0);
        return unten - static_cast<int>(std::lround(double(unten - oben) * anteil));
    }
};

// One series: a line through its points, broken where a point has no value, with a dot on each.
template <class Wert>
void reihe(surface& s, const std::vector<verlauf_punkt>& punkte, const flaeche& f, rgb farbe, Wert wert)
{
    s.set_pen_colour(farbe);
    s.set_pen_width(2);
    bool verbunden = false;
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const std::optional<double> anteil = wert(punkte[i]);
        if (!anteil) {
            verbunden = false;
            continue;
        }
        const int x = f.x(i, punkte.size()), y = f.y(*anteil);
        if (verbunden)
            s.LineTo(x, y);
        else
            s.MoveTo(x, y);
        verbunden = true;
    }
    s.set_pen_width(7);
    for (std::size_t i = 0; i < punkte.size(); ++i)
        if (const auto anteil = wert(punkte[i])) {
            const int x = f.x(i, punkte.size()), y = f.y(*anteil);
            s.MoveTo(x, y);
            s.LineTo(x, y);
        }
}

}  // namespace

int tempo_skala(const std::vector<verlauf_punkt>& punkte)
{
    double groesstes = 0;
    for (const auto& p : punkte)
        if (p.tempo)
            groesstes = std::max(groesstes, *p.tempo);
    if (!(groesstes < 1e9))
        groesstes = 1e9;
    return std::max(10, static_cast<int>(std::ceil(groesstes / 10.0)) * 10);
}

void verlauf_zeichnen(surface& s, const std::vector<verlauf_punkt>& punkte, int breite, int hoehe)
{
    s.SetMapMode(map_mode::MM_TEXT);
    s.SetTextAlign(TA_LEFT);
    s.set_pen_width(1);
    s.set_pen_colour(colour::white);
    s.set_brush_colour(colour::white);
    s.Rectangle(0, 0, breite, hoehe);

    const flaeche f{rand_links, rand_oben, std::max(rand_links + 1, breite - rand_rechts),
                    std::max(rand_oben + 1, hoehe - rand_unten)};
    const int skala = tempo_skala(punkte);

    s.set_font_name("courier new");
    s.set_font_height(schrift_hoehe);
    s.set_font_bold(false);
    s.set_font_colour(colour::green);
    s.TextOut(f.links, 4, "sofort richtig in %");
    s.set_font_colour(colour::blue);
    s.TextOut(f.rechts - 12 * 8, 4, "richtige/min");

    // Scales and a light grid at 0, 50 and 100 per cent.
    s.set_pen_colour(rgb{200, 200, 200});
    for (double anteil : {0.5, 1.0}) {
        s.MoveTo(f.links, f.y(anteil));
        s.LineTo(f.rechts, f.y(anteil));
    }
    s.set_pen_colour(colour::black);
    s.MoveTo(f.links, f.oben);
    s.LineTo(f.links, f.unten);
    s.LineTo(f.rechts, f.unten);
    s.LineTo(f.rechts, f.oben);
    s.set_font_colour(colour::green);
    for (int prozent : {0, 50, 100}) {
        const std::string text = std::to_string(prozent);
        s.TextOut(f.links - 8 - 8 * static_cast<int>(text.size()), f.y(prozent / 100.0) - schrift_hoehe / 2, text);
    }
    s.set_font_colour(colour::blue);
    for (int tempo : {0, skala / 2, skala}) {
        s.TextOut(f.rechts + 6, f.y(double(tempo) / skala) - schrift_hoehe / 2, std::to_string(tempo));
    }

    // Protocol numbers under the points, thinned out so that they never run into each other.
    s.set_font_colour(colour::black);
    const std::size_t n = punkte.size();
    const int abstand = n > 1 ? std::max(1, (f.rechts - f.links) / int(n - 1)) : 1000;
    const std::size_t schritt = static_cast<std::size_t>(std::max(1, (24 + abstand - 1) / abstand));
    for (std::size_t i = 0; i < n; i += schritt) {
        const std::string text = std::to_string(punkte[i].nummer);
        s.TextOut(f.x(i, n) - 4 * static_cast<int>(text.size()), f.unten + 6, text);
    }

    reihe(s, punkte, f, colour::green,
          [](const verlauf_punkt& p) { return p.prozent ? std::optional<double>(*p.prozent / 100.0) : std::nullopt; });
    reihe(s, punkte, f, colour::blue,
          [skala](const verlauf_punkt& p) { return p.tempo ? std::optional<double>(*p.tempo / skala) : std::nullopt; });
}
