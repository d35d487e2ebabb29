/*
 * Lays out the class table as fixed-width text rows and prints them through printer_port, each
 * page being its own BeginDoc/EndDoc document. druckzeile and unlesbare_zeilen turn table rows
 * into padded strings; klasse_drucken places them on pages: the pupils' rows, then the class row
 * under a rule, then the damaged files under their heading. A further page is started only while
 * some of these remain.
 */
#include "overview/class_print.h"

#include "surface/printer_port.h"

namespace {

using namespace klassendruck;

constexpr int name_breite = 12;
// With the name 12, the protocols 1 + 5 and the date 1 + 10, each group is 2 + 6 blanks + 37 = 45
// characters, so a row is 29 + 2 * 45 = 119, klassendruck::zeichen_je_zeile.
constexpr int kennzahl_breiten[kennzahlen_zahl] = {6, 6, 6, 6, 7, 6};

// A figure wider than its column (a hand-edited count) pushes the rest of the row right
// rather than lose digits.
std::string rechts(std::string text, std::size_t breite)
{
    if (text.size() >= breite)
        return text;
    return std::string(breite - text.size(), ' ') + text;
}

std::string links_buendig(std::string text, std::size_t breite)
{
    // Pads with blanks and also cuts a longer text to the width, so a name over 12 characters
    // loses its end on paper.
    text.resize(breite, ' ');
    return text;
}

// Columns: name 12, " " + protocols 5, " " + date 10, then per group two blanks and six
// figures, each after a blank.
std::string tabellenzeile(const std::string& name, const std::string& protokolle, const std::string& datum,
                          const std::string (&zahlen)[2 * kennzahlen_zahl])
{
    std::string z = links_buendig(name, name_breite) + " " + rechts(protokolle, 5) + " " + links_buendig(datum, 10);
    for (int g = 0; g < 2; ++g) {
        z += "  ";
        for (int i = 0; i < kennzahlen_zahl; ++i) {
            z += ' ';
            z += rechts(zahlen[g * kennzahlen_zahl + i], kennzahl_breiten[i]);
        }
    }
    return links_buendig(z, zeichen_je_zeile);
}

// Black courier new; this page has always set the colour before the weight.
void schwarz_setzen(surface& s, int hoehe, bool fett)
{
    s.set_font_name(courier_new);
    s.set_font_height(hoehe);
    s.set_font_colour(colour::black);
    s.set_font_bold(fett);
}

void linie(surface& s, int y)
{
    // Runs from the table's left edge across tabellen_breite, the printed width of one row.
    s.MoveTo(links, y);
    s.LineTo(links + tabellen_breite, y);
}

}  // namespace

std::string druckzeile(const klassen_zeile& z)
{
    std::string zahlen[2 * kennzahlen_zahl];
    // The twelve figure columns are taken as consecutive spalte values from letztes_prozent on, so
    // the enum's order decides the printed order.
    for (int i = 0; i < 2 * kennzahlen_zahl; ++i)
        zahlen[i] = zellen_text(z, static_cast<spalte>(static_cast<int>(spalte::letztes_prozent) + i));
    // Blanks at either end of a folder's name shown as on screen, so that "Mia" and "Mia "
    // are two names on paper too.
    return tabellenzeile(name_sichtbar(z.name), std::to_string(z.protokolle), z.datum, zahlen);
}

std::vector<std::string> unlesbare_zeilen(const std::vector<klassen_zeile>& zeilen)
{
    std::vector<std::string> text;
    // One line per damaged file, the name padded or cut to 12 and the file to 10, so the reasons
    // start in one column.
    for (const auto& z : zeilen)
        for (const auto& d : z.nicht_lesbare)
            text.push_back(links_buendig(name_sichtbar(z.name), name_breite) + " " + links_buendig(d.datei, 10) + " "
                           + d.grund);
    return text;
}

io_result klasse_drucken(printer_port& drucker, std::string_view titel, const std::vector<klassen_zeile>& zeilen,
                         const klassen_zeile& gesamt, const std::vector<std::string>& unlesbar)
{
    const std::string zahlen_koepfe[2 * kennzahlen_zahl] = {"sof.%", "falsch", "gr/kl", "zeig.", "Zeit", "r/min",
                                                            "sof.%", "falsch", "gr/kl", "zeig.", "Zeit", "r/min"};
    // The heads go through the same layout as the rows; in the group line, 12 + 6 + 11 + 3 = 32 is
    // where the first figure field starts, and 32 + 45 = 77 is that of the mean group.
    const std::string koepfe = tabellenzeile("Name", "Prot.", "letztes am", zahlen_koepfe);
    // Each group title over the first figure of its group.
    const std::string gruppen = links_buendig("", name_breite + 6 + 11 + 3) + links_buendig("letztes Protokoll", 45)
                                + "Mittel aller Protokolle";
    // The lowest baseline a line may take, that of the 55th row: -250 - 54 * 42 = -2518.
    const int unterste = erste_zeile - (zeilen_je_seite - 1) * zeilen_abstand;

    std::size_t naechste = 0, naechste_unlesbar = 0;
    bool gesamt_gedruckt = false;
    // Passes go on until the class row and every damaged file are out, so a class without pupils
    // still gets one page with the heads and the class row.
    while (!gesamt_gedruckt || naechste_unlesbar < unlesbar.size()) {
        if (io_result r = drucker.BeginDoc(); !r.ok())
            return r;
        surface& s = drucker.Canvas();
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.SetTextAlign(TA_LEFT);
        s.set_brush_colour(colour::white);
        s.set_pen_colour(colour::black);
        s.set_pen_width(3);

        schwarz_setzen(s, titel_hoehe, true);
        s.TextOut(links, titel_oben, titel);
        int y = erste_zeile;
        if (!gesamt_gedruckt) {
            schwarz_setzen(s, zeilen_hoehe, true);
            s.TextOut(links, gruppen_oben, gruppen);
            s.TextOut(links, koepfe_oben, koepfe);
            linie(s, linie_kopf);

            schwarz_setzen(s, zeilen_hoehe, false);
            for (int auf_seite = 0; naechste < zeilen.size() && auf_seite < zeilen_je_seite; ++auf_seite, ++naechste) {
                s.TextOut(links, y, druckzeile(zeilen[naechste]));
                y -= zeilen_abstand;
            }
            // After n rows y is -250 - 42n, so the class row fits for n up to 54; a page filled
            // with 55 rows leaves the class row alone under the heads of the next page.
            if (naechste == zeilen.size() && (y - zeilen_abstand) >= erste_zeile - zeilen_je_seite * zeilen_abstand) {
                linie(s, y - 5);
                schwarz_setzen(s, zeilen_hoehe, true);
                s.TextOut(links, y - 15, druckzeile(gesamt));
                gesamt_gedruckt = true;
                // The damaged files a row's height below the class row, under their heading.
                y -= 15 + 2 * zeilen_abstand;
            }
        }
        // The heading needs room for itself and one line below it; otherwise the list begins on
        // the next page, which repeats the heading.
        if (gesamt_gedruckt && naechste_unlesbar < unlesbar.size() && y - zeilen_abstand >= unterste) {
            schwarz_setzen(s, zeilen_hoehe, true);
            s.TextOut(links, y, "nicht lesbar:");
            y -= zeilen_abstand;
            schwarz_setzen(s, zeilen_hoehe, false);
            for (; naechste_unlesbar < unlesbar.size() && y >= unterste; ++naechste_unlesbar) {
                s.TextOut(links, y, unlesbar[naechste_unlesbar]);
                y -= zeilen_abstand;
            }
        }
        if (io_result r = drucker.EndDoc(); !r.ok())
            return r;
    }
    return {};
}
