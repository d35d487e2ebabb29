#include "overview/progress_chart.h"

#include <algorithm>
#include <cmath>

#include "surface/surface.h"

namespace {

constexpr int rand_links = 46;
constexpr int rand_rechts = 46;
constexpr int rand_oben = 30;
constexpr int rand_unten = 44;
constexpr int schrift_hoehe = 14;
constexpr int tick = 5;
constexpr rgb gitter{200, 230, 200};  // a light green: the grid belongs to the per-cent scale

// Courier new advances 0.6 of its em, the em being the cell height / 1.133.
int textbreite(std::size_t zeichen) { return static_cast<int>(zeichen) * schrift_hoehe * 53 / 100; }

// Where the chart goes on its surface: positions are worked out in pixels from the top-left
// corner, y down, and mapped here, so the window (pixels, y down) and the page (0.1 mm, y up)
// share every decision.
struct rahmen {
    int x0 = 0, y0 = 0;
    int einheit = 1;   // surface units per pixel
    int richtung = 1;  // 1: y grows downwards (MM_TEXT), -1: upwards (MM_LOMETRIC)
    int x(int px) const { return x0 + px * einheit; }
    int y(int py) const { return y0 + richtung * py * einheit; }
};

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

class zeichner {
public:
    zeichner(surface& s, rahmen r) : s_(s), r_(r) {}
    void linie(int x1, int y1, int x2, int y2)
    {
        s_.MoveTo(r_.x(x1), r_.y(y1));
        s_.LineTo(r_.x(x2), r_.y(y2));
    }
    void weiter(int x, int y) { s_.LineTo(r_.x(x), r_.y(y)); }
    void start(int x, int y) { s_.MoveTo(r_.x(x), r_.y(y)); }
    void text(int x, int y, const std::string& t) { s_.TextOut(r_.x(x), r_.y(y), t); }
    void stift(rgb farbe, int breite)
    {
        s_.set_pen_colour(farbe);
        s_.set_pen_width(breite * r_.einheit);
    }
    void schrift(rgb farbe)
    {
        s_.set_font_name(courier_new);
        s_.set_font_height(schrift_hoehe * r_.einheit);
        s_.set_font_bold(false);
        s_.set_font_colour(farbe);
    }

private:
    surface& s_;
    rahmen r_;
};

// One series: a line through its points, broken where a point has no value, with a dot on each.
template <class Wert>
void reihe(zeichner& z, const std::vector<verlauf_punkt>& punkte, const flaeche& f, rgb farbe, Wert wert)
{
    z.stift(farbe, 2);
    bool verbunden = false;
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const std::optional<double> anteil = wert(punkte[i]);
        if (!anteil) {
            verbunden = false;
            continue;
        }
        const int x = f.x(i, punkte.size()), y = f.y(*anteil);
        if (verbunden)
            z.weiter(x, y);
        else
            z.start(x, y);
        verbunden = true;
    }
    z.stift(farbe, 7);
    for (std::size_t i = 0; i < punkte.size(); ++i)
        if (const auto anteil = wert(punkte[i]))
            z.linie(f.x(i, punkte.size()), f.y(*anteil), f.x(i, punkte.size()), f.y(*anteil));
}

void zeichnen(surface& s, const std::vector<verlauf_punkt>& punkte, rahmen r, int breite, int hoehe)
{
    zeichner z(s, r);
    const flaeche f{rand_links, rand_oben, std::max(rand_links + 1, breite - rand_rechts),
                    std::max(rand_oben + 1, hoehe - rand_unten)};
    // The scale ends on a mark, so that its top is labelled.
    const int schritt = tempo_schritt(tempo_skala(punkte));
    const int skala = (tempo_skala(punkte) + schritt - 1) / schritt * schritt;

    // The titles of the two scales, each over its own axis, in its series' colour.
    z.schrift(colour::green);
    z.text(4, 4, "sofort richtig in % der getippten");
    z.schrift(colour::blue);
    const std::string tempo_titel = "richtige/min";
    z.text(std::max(4, breite - 4 - textbreite(tempo_titel.size())), 4, tempo_titel);

    // The per-cent scale owns the grid.
    z.stift(gitter, 1);
    for (int prozent : {25, 50, 75, 100})
        z.linie(f.links, f.y(prozent / 100.0), f.rechts, f.y(prozent / 100.0));
    z.schrift(colour::green);
    for (int prozent : {0, 25, 50, 75, 100}) {
        const std::string text = std::to_string(prozent);
        z.text(f.links - 2 * tick - textbreite(text.size()), f.y(prozent / 100.0) - schrift_hoehe / 2, text);
    }
    // The speed scale: marks outside its own axis, no line across the chart.
    z.stift(colour::blue, 1);
    for (int tempo = 0; tempo <= skala; tempo += schritt)
        z.linie(f.rechts, f.y(double(tempo) / skala), f.rechts + tick, f.y(double(tempo) / skala));
    z.schrift(colour::blue);
    for (int tempo = 0; tempo <= skala; tempo += schritt)
        z.text(f.rechts + tick + 3, f.y(double(tempo) / skala) - schrift_hoehe / 2, std::to_string(tempo));

    z.stift(colour::green, 1);
    z.linie(f.links, f.oben, f.links, f.unten);
    z.stift(colour::blue, 1);
    z.linie(f.rechts, f.oben, f.rechts, f.unten);
    z.stift(colour::black, 1);
    z.linie(f.links, f.unten, f.rechts, f.unten);

    // Dates under the points, thinned out so that they never run into each other; a date
    // repeated from the label before stands only once.
    z.schrift(colour::black);
    const std::size_t n = punkte.size();
    const int abstand = n > 1 ? std::max(1, (f.rechts - f.links) / int(n - 1)) : 1000;
    const int platz = textbreite(7);
    const std::size_t jeder = static_cast<std::size_t>(std::max(1, (platz + abstand - 1) / abstand));
    std::string voriges;
    for (std::size_t i = 0; i < n; i += jeder) {
        const std::string text = achsen_datum(punkte[i]);
        if (text == voriges)
            continue;
        voriges = text;
        z.text(f.x(i, n) - textbreite(text.size()) / 2, f.unten + 4, text);
    }
    const std::string x_titel = n ? "Datum" : "noch keine Protokolle";
    z.text((f.links + f.rechts - textbreite(x_titel.size())) / 2, f.unten + 8 + schrift_hoehe, x_titel);

    reihe(z, punkte, f, colour::green,
          [](const verlauf_punkt& p) { return p.prozent ? std::optional<double>(*p.prozent / 100.0) : std::nullopt; });
    reihe(z, punkte, f, colour::blue,
          [skala](const verlauf_punkt& p) { return p.tempo ? std::optional<double>(*p.tempo / skala) : std::nullopt; });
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

int tempo_schritt(int skala)
{
    for (long long stufe = 1;; stufe *= 10)
        for (long long s : {5 * stufe, 10 * stufe, 20 * stufe, 25 * stufe, 50 * stufe})
            if (s * 5 >= skala)
                return static_cast<int>(s);
}

std::string achsen_datum(const verlauf_punkt& p)
{
    if (p.datum.size() == 10 && p.datum[2] == '.' && p.datum[5] == '.')
        return p.datum.substr(0, 6);
    if (!p.datum.empty())
        return p.datum.substr(0, 10);
    return "Nr. " + std::to_string(p.nummer);
}

void verlauf_zeichnen(surface& s, const std::vector<verlauf_punkt>& punkte, int breite, int hoehe)
{
    white_window_area(s, breite, hoehe);
    zeichnen(s, punkte, rahmen{}, breite, hoehe);
}

void verlauf_drucken(surface& s, const std::vector<verlauf_punkt>& punkte, int links, int oben, int breite, int hoehe,
                     int einheit)
{
    einheit = std::max(1, einheit);
    s.set_brush_colour(colour::white);
    zeichnen(s, punkte, rahmen{links, oben, einheit, -1}, breite / einheit, hoehe / einheit);
}
