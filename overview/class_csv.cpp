#include "overview/class_csv.h"

#include "base/cp1252.h"

namespace {

std::string feld(const std::string& cp1252)
{
    std::string text = cp1252_to_utf8(cp1252);
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string zitiert = "\"";
    for (char c : text) {
        if (c == '"')
            zitiert += '"';
        zitiert += c;
    }
    return zitiert + "\"";
}

bool ist_zeit(spalte s) { return s == spalte::letztes_zeit || s == spalte::mittel_zeit; }

std::string titel(spalte s)
{
    if (ist_zeit(s))
        return s == spalte::letztes_zeit ? "Arbeitszeit in min" : "\xD8 Arbeitszeit in min";
    return spalten_titel(s);
}

std::string wert(const klassen_zeile& z, spalte s)
{
    switch (s) {
    case spalte::name: return z.name;
    case spalte::protokolle: return std::to_string(z.protokolle);
    case spalte::datum: return z.datum;
    default: break;
    }
    const auto v = spalten_wert(z, s);
    if (!v)
        return {};
    if (ist_zeit(s))
        return dezimal(*v / 60.0, 2);
    return zellen_text(z, s);
}

void zeile(std::string& csv, const klassen_zeile& z)
{
    for (int i = 0; i < spaltenzahl; ++i) {
        if (i)
            csv += ';';
        csv += feld(wert(z, static_cast<spalte>(i)));
    }
    csv += "\r\n";
}

}  // namespace

std::string klasse_csv(const std::vector<klassen_zeile>& zeilen, const klassen_zeile& gesamt)
{
    std::string csv = "\xEF\xBB\xBF";
    for (int i = 0; i < spaltenzahl; ++i) {
        if (i)
            csv += ';';
        csv += feld(titel(static_cast<spalte>(i)));
    }
    csv += "\r\n";
    for (const auto& z : zeilen)
        zeile(csv, z);
    zeile(csv, gesamt);
    return csv;
}
