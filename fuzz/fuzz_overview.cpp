// The protocol overview's reader from any bytes a protocol file may hold. A file is either a
// protocol, whose every figure agrees with what its lines say, or it has a reason why not;
// read through the data folder it gives the same answer as from its lines. Its marks count
// once each under their characters, or the protocol is left out of the counts. The class row,
// the CSV line, the printed row and the chart take whatever the reader accepts.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "overview/class_csv.h"
#include "overview/class_export.h"
#include "overview/class_folder.h"
#include "overview/class_print.h"
#include "overview/class_table.h"
#include "overview/figure_cache.h"
#include "overview/progress_chart.h"
#include "overview/protocol_reader.h"
#include "overview/pupil_text.h"
#include "overview/tastatur_bild.h"
#include "overview/uebungswoerter.h"
#include "overview/zeichen_fehler.h"
#include "surface/recording_surface.h"
#include "typing/protocol.h"

namespace {

// The decimal between a label and a suffix, read on its own terms.
std::int64_t zahl(std::string_view text)
{
    // Leading zeros are stripped, so "007" reads 7, and "", "000" and "-" read 0. from_chars must
    // consume the whole rest, so a blank, a plus sign or a value beyond int64 fails the check.
    std::int64_t v = 0;
    const bool minus = !text.empty() && text.front() == '-';
    if (minus)
        text.remove_prefix(1);
    const auto first = text.find_first_not_of('0');
    text = first == std::string_view::npos ? std::string_view("0") : text.substr(first);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    FUZZ_REQUIRE(ec == std::errc() && end == text.data() + text.size(),
                 "accepted count is no number: " + printable(text));
    return minus ? -v : v;
}

void check_figures(const std::vector<std::string>& lines, const protokoll_werte& w)
{
    // Lines past the fixed count may only be empty ones.
    FUZZ_REQUIRE(lines.size() >= protokoll_zeilen, "a protocol of fewer than 35 lines");
    for (std::size_t i = protokoll_zeilen; i < lines.size(); ++i)
        FUZZ_REQUIRE(lines[i].empty(), "line " + std::to_string(i + 1) + " after line 35 not empty");
    FUZZ_REQUIRE(lines[0].starts_with("Name: "), "head line: " + printable(lines[0]));
    // The date is checked only when the title appears in the head line; the date is then
    // everything after the title.
    if (const auto t = lines[0].find(protokoll_titel); t != std::string::npos)
        FUZZ_REQUIRE(w.datum == lines[0].substr(t + protokoll_titel.size()), "date: " + printable(w.datum));
    // Exercise line k sits at index 2k+2, with its marks right below at 2k+3. For example, the
    // first pair is at indices 2 and 3.
    for (int k = 0; k < uebungszeilen_max; ++k)
        FUZZ_REQUIRE(w.zeilen[k] == lines[2 * k + 2] && w.marken[k] == lines[2 * k + 3],
                     "exercise line " + std::to_string(k + 1));
    FUZZ_REQUIRE(vorlage_text(w) == lines[optionszeile_nummer - 1], "options: " + printable(lines[23]));

    // These are the six counts in the order of zaehlzeilen, one per line starting at the 1-based
    // line erste_zaehlzeile. Each must be non-negative and read back from its line.
    const std::int32_t werte[6] = {w.soll, w.richtig, w.sofort, w.falsch, w.grossklein, w.zeigen};
    for (int i = 0; i < 6; ++i) {
        const std::string& line = lines[erste_zaehlzeile + i - 1];
        const auto& form = zaehlzeilen[i];
        FUZZ_REQUIRE(line.starts_with(form.beschriftung) && line.ends_with(form.nachsatz),
                     "count line " + printable(line));
        // The number is what lies between label and suffix. For example, on a 10-byte line with a
        // 5-byte label and a 2-byte suffix, it is bytes 5 to 7.
        const std::string_view mitte = std::string_view(line).substr(
            form.beschriftung.size(), line.size() - form.beschriftung.size() - form.nachsatz.size());
        FUZZ_REQUIRE(werte[i] >= 0 && zahl(mitte) == werte[i],
                     "count " + printable(line) + " read as " + std::to_string(werte[i]));
    }

    const std::string& zeit = lines[zeitzeile_nummer - 1];
    FUZZ_REQUIRE(zeit.starts_with(zeit_beschriftung) && zeit.ends_with(zeit_nachsatz), "time line " + printable(zeit));
    const std::string_view mz = std::string_view(zeit).substr(
        zeit_beschriftung.size(), zeit.size() - zeit_beschriftung.size() - zeit_nachsatz.size());
    const auto colon = mz.find(':');
    // A difference of 3 means exactly two characters follow the colon. For example, "12:05" gives
    // 12*60+5 = 725 seconds; seconds of 60 or more fail.
    FUZZ_REQUIRE(colon != std::string_view::npos && mz.size() - colon == 3, "time " + printable(zeit));
    const std::int64_t sek = zahl(mz.substr(colon + 1));
    FUZZ_REQUIRE(sek < 60 && w.sekunden == zahl(mz.substr(0, colon)) * 60 + sek,
                 "time " + printable(zeit) + " read as " + std::to_string(w.sekunden));

    const auto prozent = sofort_prozent(w);
    // Against what was typed: the whole text, or the part typed before the pupil stopped.
    const std::int32_t getippt = std::min(w.soll, w.richtig);
    // A per cent exists exactly when something was typed. For example, soll 40, richtig 30 and
    // sofort 24 give 100*24/30 = 80.
    FUZZ_REQUIRE(prozent.has_value() == (getippt > 0), "per cent without anything typed");
    if (prozent)
        FUZZ_REQUIRE(*prozent == 100.0 * w.sofort / getippt && std::isfinite(*prozent), "per cent");
    const auto tempo = richtige_pro_minute(w);
    // A speed exists only when the working time is at least kuerzeste_arbeitszeit seconds, and it
    // must then be finite and not negative.
    FUZZ_REQUIRE(tempo.has_value() == (w.sekunden >= kuerzeste_arbeitszeit), "speed of a very short exercise");
    if (tempo)
        FUZZ_REQUIRE(std::isfinite(*tempo) && *tempo >= 0, "speed");
}

// The counts per character against the marks themselves: each mark before the end counts
// once, under the character above it, and no character counts more often than the lines hold
// it. A protocol whose marks do not fit its lines is left out, and only such a one.
void check_character_counts(const protokoll_werte& w)
{
    const std::optional<fehlerbild> b = zeichen_zaehlen(w.zeilen, w.marken);
    std::string marks;
    bool fits = true, ended = false;
    // These are how often each byte value occurs in the exercise lines, the upper bound for its
    // count.
    std::array<std::int64_t, 256> in_lines{};
    for (std::size_t k = 0; k < w.marken.size(); ++k) {
        for (char c : w.zeilen[k])
            ++in_lines[static_cast<unsigned char>(c)];
        const std::string& m = w.marken[k];
        const std::size_t end = m.find('#');
        // Once a line has held '#', any later line with marks makes the protocol not fit. The '#'
        // itself must be the last mark of its line.
        if (ended && !m.empty())
            fits = false;
        const std::string before = m.substr(0, end);
        if (end != std::string::npos) {
            ended = true;
            fits = fits && end + 1 == m.size();
        }
        // Only the marks before '#' are joined for the totals below. There may be no more of them
        // than the line has characters, and each must be one of . ! < > z.
        fits = fits && before.size() <= w.zeilen[k].size() && before.find_first_not_of(".!<>z") == std::string::npos;
        marks += before;
    }
    FUZZ_REQUIRE(b.has_value() == fits, "marks taken or left out against their fit: " + printable(marks));
    if (!b)
        return;
    std::int64_t vorkommen = 0, falsch = 0, grossklein = 0, gezeigt = 0;
    for (int c = 0; c < 256; ++c) {
        const zeichen_zahlen& z = b->zeichen[c];
        FUZZ_REQUIRE(z.vorkommen <= in_lines[c], "a character counted more often than the lines hold it");
        // Per character, wrong and shown together never exceed its occurrences, and case slips are
        // part of the wrong ones.
        FUZZ_REQUIRE(z.falsch + z.gezeigt <= z.vorkommen && z.grossklein <= z.falsch, "counts of one character");
        vorkommen += z.vorkommen;
        falsch += z.falsch;
        grossklein += z.grossklein;
        gezeigt += z.gezeigt;
    }
    auto count = [&marks](std::string_view of) {
        return static_cast<std::int64_t>(
            std::count_if(marks.begin(), marks.end(), [of](char c) { return of.find(c) != std::string_view::npos; }));
    };
    // Every mark is one occurrence. Of these, ! < > count as wrong, < > also as case slips, and z
    // as shown, so a '.' adds only to the occurrences.
    FUZZ_REQUIRE(vorkommen == static_cast<std::int64_t>(marks.size()) && falsch == count("!<>")
                     && grossklein == count("<>") && gezeigt == count("z"),
                 "a mark counted other than once: " + printable(marks));

    // Each weakest character needs a text. Practice lines are built from a fixed word list and
    // must stay within the line count and the model box width.
    for (unsigned char c : schwaechste_zeichen(*b))
        FUZZ_REQUIRE(!schwaeche_text(*b, c).empty(), "a weak character without its text");
    const std::vector<std::string> woerter =
        woerter_aus("Haus\nB\xC3\xA4r\nNase\nTee\nUhr\nZug\nKatze\nLampe\nVogel\n");
    const std::vector<std::string> zeilen = uebungszeilen_von(*b, woerter);
    FUZZ_REQUIRE(zeilen.size() <= uebungszeilen_hoechstens, "more than ten practice lines");
    for (const std::string& z : zeilen)
        FUZZ_REQUIRE(z.size() <= uebungszeile_breite, "a practice line wider than the model box");
    recording_surface keys;
    // The keyboard picture is drawn onto a recording surface, and nothing of it is checked.
    tastatur_zeichnen(keys, *b, 600, 250);
}

bool same(const protokoll_lesung& a, const protokoll_lesung& b)
{
    const protokoll_werte &x = a.werte, &y = b.werte;
    // Compares readability, reason and every figure, along with the date, the exercise lines and
    // the marks.
    return a.lesbar == b.lesbar && a.grund == b.grund && x.soll == y.soll && x.richtig == y.richtig
           && x.sofort == y.sofort && x.falsch == y.falsch && x.grossklein == y.grossklein && x.zeigen == y.zeigen
           && x.sekunden == y.sekunden && x.datum == y.datum && x.zeilen == y.zeilen && x.marken == y.marken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The private folder is entered once per process, at the first input. The relative folder "d"
    // below is created inside it.
    static const bool entered = (enter_private_folder(), true);
    (void)entered;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = text_lines(bytes);

    const std::vector<std::string_view> gelesen = dateizeilen(bytes);
    // The data folder's line splitter must agree with the plain splitter on any bytes.
    FUZZ_REQUIRE(std::vector<std::string>(gelesen.begin(), gelesen.end()) == lines,
                 "lines split otherwise than the text file channel splits them");
    const protokoll_lesung lesung = protokoll_auslesen(gelesen);
    // A readable protocol is checked against its lines. An unreadable one must at least name a
    // reason.
    if (lesung.lesbar) {
        check_figures(lines, lesung.werte);
        check_character_counts(lesung.werte);
    } else
        FUZZ_REQUIRE(!lesung.grund.empty(), "neither figures nor a reason");

    // The same bytes as a file in a pupil's folder.
    static const bool folder = (std::filesystem::create_directories("d/TippNachProt/A"), true);
    (void)folder;
    // Each input overwrites the same file in the same folder, so the class holds one pupil, A,
    // with this one file.
    write_bytes("d/TippNachProt/A/01.txt", bytes);
    const klasse k = klasse_lesen("d\\");
    FUZZ_REQUIRE(k.schueler.size() == 1 && k.schueler[0].eintraege.size() == 1, "one pupil, one file");
    // The class reads the figures alone, the pupil's page the exercise lines as well.
    FUZZ_REQUIRE(same(k.schueler[0].eintraege[0].lesung, protokoll_auslesen(gelesen, false)),
                 "the file reads otherwise than its lines");
    const schueler_ordner ganz = schueler_ganz_lesen("d\\", k.schueler[0]);
    FUZZ_REQUIRE(ganz.eintraege.size() == 1 && same(ganz.eintraege[0].lesung, lesung),
                 "the pupil's page reads the file otherwise than its lines");
    const fehlerbild seite = fehlerbild_von(ganz);
    const std::optional<fehlerbild> eigen =
        lesung.lesbar ? zeichen_zaehlen(lesung.werte.zeilen, lesung.werte.marken) : std::nullopt;
    // The pupil's counts hold the protocol when its marks fit. They note it as passed over when it
    // is readable but the marks do not fit, and they hold nothing for an unreadable file.
    FUZZ_REQUIRE(seite.protokolle == (eigen ? 1 : 0) && seite.uebergangen == (lesung.lesbar && !eigen ? 1 : 0)
                     && (!eigen || seite.zeichen == eigen->zeichen),
                 "the pupil's counts differ from the file's");

    // What the cache keeps of the file gives the same figures back, for its status only.
    const protokoll_eintrag& eintrag = k.schueler[0].eintraege[0];
    FUZZ_REQUIRE(eintrag.kennung.has_value(), "a file read without its status");
    gemerkte_zahlen cache;
    // The cache content written for the class under "/w" must load back under the same name.
    FUZZ_REQUIRE(cache.laden(gemerkte_zahlen::inhalt_von(k, "/w", INT64_MAX), "/w"), "the cache reads not back");
    const std::optional<protokoll_lesung> gemerkt = cache.finden("A", eintrag.datei, *eintrag.kennung);
    FUZZ_REQUIRE(gemerkt && same(*gemerkt, eintrag.lesung), "the cache gives other figures");
    datei_kennung anders = *eintrag.kennung;
    ++anders.status_ns;
    // One nanosecond more in the status must miss the cached entry.
    FUZZ_REQUIRE(!cache.finden("A", eintrag.datei, anders), "the cache ignores a change of status");
    // Any bytes as the entries of a cache (past its check sum): taken whole or not at all.
    gemerkte_zahlen beliebig;
    FUZZ_REQUIRE(beliebig.laden(gemerkte_zahlen::mit_kopf(bytes), "/w") || beliebig.groesse() == 0,
                 "a cache half taken");

    const klassen_zeile zeile = zeile_von(k.schueler[0]);
    const klassen_zeile gesamt = gesamtzeile(k);
    // With one file, the row counts it either as a protocol or as unreadable, and the class total
    // must agree with the row.
    FUZZ_REQUIRE(zeile.protokolle == (lesung.lesbar ? 1 : 0) && zeile.nicht_lesbar == (lesung.lesbar ? 0 : 1),
                 "a damaged file counted");
    FUZZ_REQUIRE(gesamt.protokolle == zeile.protokolle, "class row");
    if (lesung.lesbar) {
        // With a single protocol, its figures are at once the last, the pupil's mean and the class
        // mean.
        const kennzahlen kz = kennzahlen_von(lesung.werte);
        for (int i = 0; i < kennzahlen_zahl; ++i)
            FUZZ_REQUIRE(zeile.letztes.wert[i] == kz.wert[i] && zeile.mittel.wert[i] == kz.wert[i]
                             && gesamt.mittel.wert[i] == kz.wert[i],
                         "the one protocol's figure " + std::to_string(i) + " differs in the rows");
    }
    const std::string csv = klasse_csv(export_von({zeile}, gesamt));
    // The CSV must begin with the three given bytes and end in CR LF.
    FUZZ_REQUIRE(csv.starts_with("\xEF\xBB\xBF") && csv.ends_with("\r\n"), "CSV");
    // A printed row is at least zeichen_je_zeile characters wide. The pupil's page is only built,
    // not checked.
    FUZZ_REQUIRE(druckzeile(zeile).size() >= klassendruck::zeichen_je_zeile, "printed row too short");
    (void)schuelerseite(k.schueler[0]);

    recording_surface chart;
    std::vector<verlauf_punkt> punkte;
    // An unreadable file gives an empty chart. A readable one gives one point, whose per cent or
    // speed may be absent.
    if (lesung.lesbar)
        punkte.push_back({lesung.werte.datum, 1, sofort_prozent(lesung.werte), richtige_pro_minute(lesung.werte)});
    verlauf_zeichnen(chart, punkte, 600, 240);
    return 0;
}
