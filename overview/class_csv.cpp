/*
 * Turns an export_tabelle into the bytes of a CSV file. klasse_csv writes the byte order mark,
 * then a head row built from the columns, then one CR LF line per row, with cells joined by
 * semicolons. Each cell is rendered by zelle according to its kind. Text passes through text_feld,
 * which converts it from Windows-1252 to UTF-8 and pads formula starts, and then through feld,
 * which quotes only when it must.
 */
#include "overview/class_csv.h"

#include <cstdio>

#include "base/cp1252.h"

namespace {

std::string feld(const std::string& utf8)
{
    // A field with no separator, quote or line end is written bare; "85,7" contains a comma, so it
    // comes out as "\"85,7\"".
    if (utf8.find_first_of(",;\"\t\r\n") == std::string::npos)
        return utf8;
    std::string zitiert = "\"";
    for (char c : utf8) {
        // An inner quote is doubled, so a"b becomes "a""b" inside the outer quotes.
        if (c == '"')
            zitiert += '"';
        zitiert += c;
    }
    return zitiert + "\"";
}

std::string text_feld(const std::string& cp1252)
{
    std::string text = cp1252_to_utf8(cp1252);
    // The test runs after conversion, on the first byte; = + - @ are ASCII, so that byte is the
    // character itself. For example, "-3" becomes " -3".
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        text.insert(0, 1, ' ');
    return feld(text);
}

std::string zelle(const export_zelle& z)
{
    using art = export_zelle::art;
    switch (z.was) {
    case art::leer: return {};
    case art::text: return text_feld(z.text);
    case art::zahl: return feld(dezimal(z.zahl, z.stellen));
    // Seconds become minutes with two decimals: 187 s gives 187 / 60 = 3.1166…, written as 3,12.
    case art::dauer: return feld(dezimal(z.zahl / 60.0, 2));
    case art::datum: {
        char text[16];
        // yyyymmdd is split by %100 for the day, /100%100 for the month and /10000 for the year;
        // the result is returned without feld because it holds only digits and dots.
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", z.datum % 100, z.datum / 100 % 100, z.datum / 10000);
        return text;
    }
    }
    return {};
}

}  // namespace

std::string klasse_csv(const export_tabelle& tabelle)
{
    std::string csv = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < tabelle.spalten.size(); ++i) {
        if (i)
            csv += ';';
        const export_spalte& s = tabelle.spalten[i];
        // Duration columns get their unit appended to the head here, because export_spalte keeps
        // the head without it.
        csv += text_feld(s.dauer ? s.kopf + " in min" : s.kopf);
    }
    csv += "\r\n";
    for (const auto& zeile : tabelle.zeilen) {
        for (std::size_t i = 0; i < zeile.size(); ++i) {
            if (i)
                csv += ';';
            csv += zelle(zeile[i]);
        }
        csv += "\r\n";
    }
    return csv;
}
