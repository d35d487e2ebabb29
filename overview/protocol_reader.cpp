/*
 * Turns the lines of a stored protocol file into figures, or into a reason why they are not a
 * protocol. protokoll_auslesen checks the file's shape in a fixed order: content, encoding, line
 * count, head line, options line, six count lines and working time. It returns at the first
 * failure with grund set. dateizeilen splits raw bytes into the line views it expects, and the
 * remaining functions derive per cents, speed and the end text from a readable protocol's werte.
 */
#include "overview/protocol_reader.h"

#include <algorithm>
#include <string>

#include "typing/protocol.h"

namespace {

std::string zeile_grund(int nummer, std::string_view was)
{
    return "Zeile " + std::to_string(nummer) + ": " + std::string(was);
}

bool nur_ziffern(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A decimal count as the writer puts it: an optional minus and digits.
enum class zahl_art { gut, keine, zu_gross, negativ };

// The magnitude is built in 64 bits and the loop stops early once it is too large, so a long run
// of digits cannot overflow. "-0" gives 0 as gut, "-5" gives negativ, and "2147483648" gives
// zu_gross. wert is written only on gut.
zahl_art zahl_lesen(std::string_view text, std::int32_t& wert)
{
    const bool minus = !text.empty() && text.front() == '-';
    const std::string_view ziffern = minus ? text.substr(1) : text;
    if (!nur_ziffern(ziffern))
        return zahl_art::keine;
    std::int64_t betrag = 0;
    for (char c : ziffern) {
        betrag = betrag * 10 + (c - '0');
        // The bound is one above INT32_MAX so that "-2147483648" still reaches the sign test and
        // is reported as negativ rather than zu_gross.
        if (betrag > INT32_MAX + std::int64_t{1})
            return zahl_art::zu_gross;
    }
    const std::int64_t v = minus ? -betrag : betrag;
    if (v > INT32_MAX)
        return zahl_art::zu_gross;
    if (v < 0)
        return zahl_art::negativ;
    wert = static_cast<std::int32_t>(v);
    return zahl_art::gut;
}

// After the prefix, the line may hold unveraendert or at most one letter-case option, with klein
// tried before gross. Then come the no-spaces and no-punctuation parts in that fixed order. Any
// leftover text makes the line unknown. The flags in w are set even when the result is false.
bool vorlage_lesen(std::string_view zeile, protokoll_werte& w)
{
    if (!zeile.starts_with(vorlage_anfang))
        return false;
    zeile.remove_prefix(vorlage_anfang.size());
    auto teil = [&zeile](std::string_view t) {
        if (!zeile.starts_with(t))
            return false;
        zeile.remove_prefix(t.size());
        return true;
    };
    // teil consumes text only when it matches, so the order of these calls is the only order of
    // parts the line may have.
    w.unveraendert = teil(vorlage_unveraendert);
    if (!w.unveraendert) {
        w.kleinbuchstaben = teil(vorlage_klein);
        if (!w.kleinbuchstaben)
            w.grossbuchstaben = teil(vorlage_gross);
    }
    w.ohne_leerzeichen = teil(vorlage_ohne_leerzeichen);
    w.ohne_satzzeichen = teil(vorlage_ohne_satzzeichen);
    // "ohne Änderungen" is written only when no change was chosen.
    if (w.unveraendert && (w.ohne_leerzeichen || w.ohne_satzzeichen))
        return false;
    return zeile.empty();
}

// "16.12.2026" -> 20261216; any other form of date sorts as unknown.
int datum_schluessel(std::string_view datum)
{
    // Days are checked only against 1 to 31, so "31.02.2026" still yields 20260231. An empty date
    // gives 0.
    if (datum.size() != 10 || datum[2] != '.' || datum[5] != '.')
        return 0;
    if (!nur_ziffern(datum.substr(0, 2)) || !nur_ziffern(datum.substr(3, 2)) || !nur_ziffern(datum.substr(6, 4)))
        return 0;
    auto zahl = [&](std::size_t von, std::size_t n) {
        int v = 0;
        for (std::size_t i = von; i < von + n; ++i)
            v = v * 10 + (datum[i] - '0');
        return v;
    };
    const int tag = zahl(0, 2), monat = zahl(3, 2), jahr = zahl(6, 4);
    if (tag < 1 || tag > 31 || monat < 1 || monat > 12)
        return 0;
    return jahr * 10000 + monat * 100 + tag;
}

bool in_utf8(const std::vector<std::string_view>& zeilen)
{
    if (!zeilen.empty() && zeilen[0].starts_with("\xEF\xBB\xBF"))
        return true;
    // The count labels of lines 28 and 30 begin with "zunächst"; in UTF-8 its ä takes two bytes.
    return zeilen.size() >= 28 && zeilen[27].starts_with("zun\xC3\244chst");
}

}  // namespace

protokoll_lesung protokoll_auslesen(const std::vector<std::string_view>& zeilen, bool mit_uebungszeilen)
{
    protokoll_lesung lesung;
    // Each early return hands back a copy of lesung with lesbar still false, carrying whatever
    // werte were filled so far.
    auto grund = [&lesung](std::string text) {
        lesung.grund = std::move(text);
        return lesung;
    };

    if (zeilen.empty())
        return grund("leere Datei");
    if (in_utf8(zeilen))
        return grund("UTF-8 statt Windows-1252");
    if (zeilen.size() < protokoll_zeilen)
        return grund("nur " + std::to_string(zeilen.size()) + " Zeilen statt 35");
    // Lines beyond protokoll_zeilen are tolerated only when empty, so trailing blank lines from an
    // editor do not reject a file.
    for (std::size_t i = protokoll_zeilen; i < zeilen.size(); ++i)
        if (!zeilen[i].empty())
            return grund("mehr als 35 Zeilen");

    protokoll_werte& w = lesung.werte;
    const std::string_view kopf = zeilen[0];
    if (!kopf.starts_with(kopf_anfang))
        return grund(zeile_grund(1, "kein Protokollkopf"));
    // A long name pushes the date out of the 70 characters of the head line; the protocol
    // stays a protocol without a date.
    if (const auto titel = kopf.find(protokoll_titel); titel != std::string_view::npos)
        w.datum = kopf.substr(titel + protokoll_titel.size());
    w.datum_schluessel = datum_schluessel(w.datum);

    // Pairs are taken from index 2 on. For k = 0, these are zeilen[2] and zeilen[3]. The earlier
    // size check keeps every index in range.
    for (int k = 0; mit_uebungszeilen && k < uebungszeilen_max; ++k) {
        w.zeilen.emplace_back(zeilen[2 * k + 2]);
        w.marken.emplace_back(zeilen[2 * k + 3]);
    }

    if (!vorlage_lesen(zeilen[optionszeile_nummer - 1], w))
        return grund(zeile_grund(optionszeile_nummer, "unbekannte Vorlage"));

    // The order of these pointers must match zaehlzeilen and the consecutive count lines from
    // erste_zaehlzeile; nummer is 1-based, hence nummer - 1.
    std::int32_t* const werte[6] = {&w.soll, &w.richtig, &w.sofort, &w.falsch, &w.grossklein, &w.zeigen};
    for (int i = 0; i < 6; ++i) {
        const int nummer = erste_zaehlzeile + i;
        std::string_view zeile = zeilen[nummer - 1];
        const zaehlzeile_form& form = zaehlzeilen[i];
        // The size test keeps the label and the suffix from overlapping, so the two removals below
        // stay inside the line.
        if (!zeile.starts_with(form.beschriftung) || !zeile.ends_with(form.nachsatz)
            || zeile.size() < form.beschriftung.size() + form.nachsatz.size())
            return grund(zeile_grund(nummer, "keine Z\xE4hlzeile"));
        zeile.remove_prefix(form.beschriftung.size());
        zeile.remove_suffix(form.nachsatz.size());
        switch (zahl_lesen(zeile, *werte[i])) {
        case zahl_art::gut: break;
        case zahl_art::keine: return grund(zeile_grund(nummer, "keine Zahl"));
        case zahl_art::zu_gross: return grund(zeile_grund(nummer, "Zahl zu gro\xDF"));
        case zahl_art::negativ: return grund(zeile_grund(nummer, "negative Anzahl"));
        }
    }

    std::string_view zeit = zeilen[zeitzeile_nummer - 1];
    const std::string keine_zeit = zeile_grund(zeitzeile_nummer, "keine Arbeitszeit");
    if (!zeit.starts_with(zeit_beschriftung) || !zeit.ends_with(zeit_nachsatz))
        return grund(keine_zeit);
    zeit.remove_prefix(zeit_beschriftung.size());
    // ends_with was tested on the whole line. After the label is gone, the remainder must still
    // hold the suffix before it is cut.
    if (zeit.size() < zeit_nachsatz.size())
        return grund(keine_zeit);
    zeit.remove_suffix(zeit_nachsatz.size());
    const auto doppelpunkt = zeit.find(':');
    if (doppelpunkt == std::string_view::npos)
        return grund(keine_zeit);
    const std::string_view minuten = zeit.substr(0, doppelpunkt), sekunden = zeit.substr(doppelpunkt + 1);
    // The program writes minutes without the hours; a time edited to 75:00 is taken as it says.
    std::int32_t m = 0;
    // "-0" passes zahl_lesen, so the minus is refused here. Nine digits keep m well inside int32.
    // Seconds must be two digits from 00 to 59: "12:34" gives 12 * 60 + 34 = 754.
    if (minuten.size() > 9 || zahl_lesen(minuten, m) != zahl_art::gut || minuten.front() == '-' || sekunden.size() != 2
        || !nur_ziffern(sekunden) || sekunden[0] > '5')
        return grund(keine_zeit);
    w.sekunden = std::int64_t{m} * 60 + (sekunden[0] - '0') * 10 + (sekunden[1] - '0');

    // lesbar becomes true only after every check above has passed.
    lesung.lesbar = true;
    return lesung;
}

// "a\r\nb" gives "a" and "b", and "a\n" gives only "a", because the loop ends at the last byte.
// Empty bytes give no lines.
std::vector<std::string_view> dateizeilen(std::string_view bytes)
{
    std::vector<std::string_view> zeilen;
    zeilen.reserve(protokoll_zeilen);
    std::size_t anfang = 0;
    while (anfang < bytes.size()) {
        const std::size_t ende = bytes.find('\n', anfang);
        const std::size_t stop = ende == std::string_view::npos ? bytes.size() : ende;
        std::string_view zeile = bytes.substr(anfang, stop - anfang);
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.remove_suffix(1);
        zeilen.push_back(zeile);
        anfang = ende == std::string_view::npos ? bytes.size() : ende + 1;
    }
    return zeilen;
}

bool abgebrochen(const protokoll_werte& werte) { return werte.richtig < werte.soll; }

std::optional<double> sofort_prozent(const protokoll_werte& werte)
{
    // Capping at soll covers a finished exercise. With soll 72, richtig 36 and sofort 30 the
    // result is 83.3, while text_prozent gives 41.7.
    const std::int32_t getippt = std::min(werte.richtig, werte.soll);
    if (getippt <= 0)
        return std::nullopt;
    return 100.0 * werte.sofort / getippt;
}

std::optional<double> text_prozent(const protokoll_werte& werte)
{
    if (werte.soll <= 0)
        return std::nullopt;
    return 100.0 * werte.sofort / werte.soll;
}

std::string uebungsende(std::int32_t richtig, std::int32_t soll)
{
    if (richtig >= soll)
        return "beendet";
    return "abgebrochen nach " + std::to_string(richtig) + " von " + std::to_string(soll);
}

// With richtig 90 over 120 seconds, the speed is 45. Times from 0 to 4 seconds give none.
std::optional<double> richtige_pro_minute(const protokoll_werte& werte)
{
    if (werte.sekunden < kuerzeste_arbeitszeit)
        return std::nullopt;
    return werte.richtig * 60.0 / static_cast<double>(werte.sekunden);
}
