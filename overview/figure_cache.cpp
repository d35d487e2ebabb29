/*
 * Keeps the figures read from protocol files in a private cache file, so that a later reading of
 * the class can skip files that did not change. The file holds a header line with a check sum,
 * then the protocol folder's path, then one tab-separated line per file with its identity and its
 * reading. laden checks the header and the sum, and eintraege_laden parses and sorts the lines.
 * ordner and datei look entries up, and finden returns a reading only while the stored identity
 * equals the file's current one. klasse_lesen_gemerkt loads the cache, reads the class with it,
 * and writes a new cache only when something differs.
 */
#include "overview/figure_cache.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <type_traits>
#include <unistd.h>

#include "base/paths.h"

namespace {

// The first line names the layout and carries the check sum of the rest; changing the layout
// of a line changes it, so that an older cache reads as none.
inline constexpr std::string_view merkdatei_kopf = "Zorbel 05 Protokollzahlen 3 ";
// A cache larger than this is no cache of ours.
inline constexpr std::size_t groesste_merkdatei = 64u << 20;
// Fields of a file's line: folder, file, five of the status, the reading's nine and its
// six counts plus the working time.
inline constexpr std::size_t felder_je_zeile = 19;

// Finds damage, nobody's tampering: the cache is private.
std::uint64_t fnv1a(std::string_view bytes)
{
    // This is 64-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the prime.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t v)
{
    char text[17];
    // Sixteen zero-padded lowercase hex digits keep the header's sum at a fixed length; 17 bytes
    // leave room for the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A text in a field, its tabs, line ends and backslashes written as \t, \n and \\, so that
// any name or text keeps to its field and its line.
std::string maskiert(std::string_view t)
{
    std::string m;
    m.reserve(t.size());
    for (char c : t) {
        if (c == '\t')
            m += "\\t";
        else if (c == '\n')
            m += "\\n";
        else if (c == '\\')
            m += "\\\\";
        else
            m += c;
    }
    return m;
}

bool demaskieren(std::string_view feld, std::string& ziel)
{
    ziel.clear();
    for (std::size_t i = 0; i < feld.size(); ++i) {
        if (feld[i] != '\\') {
            ziel += feld[i];
            continue;
        }
        // A backslash at the very end of a field has nothing to escape, so the field fails.
        if (++i == feld.size())
            return false;
        switch (feld[i]) {
        case 't': ziel += '\t'; break;
        case 'n': ziel += '\n'; break;
        case '\\': ziel += '\\'; break;
        // maskiert writes no other escape, so any other one rejects the field.
        default: return false;
        }
    }
    return true;
}

template <typename Zahl>
bool zahl_lesen(std::string_view feld, Zahl& ziel)
{
    const auto [ende, fehler] = std::from_chars(feld.data(), feld.data() + feld.size(), ziel);
    // The whole field must be the number: "12a" leaves ende short of the end and fails, as do an
    // empty field and a value out of range for Zahl.
    return fehler == std::errc{} && ende == feld.data() + feld.size() && !feld.empty();
}

// One file's line: its folder on disk, its name, its status and its figures.
bool zeile_lesen(std::string_view zeile, gemerkte_zahlen::eintrag& e)
{
    std::array<std::string_view, felder_je_zeile> f;
    std::size_t n = 0;
    // Splits on tabs; reaching a twentieth field returns false at once.
    for (std::size_t anfang = 0;; ++n) {
        const std::size_t tab = zeile.find('\t', anfang);
        if (n == f.size())
            return false;
        f[n] = zeile.substr(anfang, tab == std::string_view::npos ? std::string_view::npos : tab - anfang);
        if (tab == std::string_view::npos)
            break;
        anfang = tab + 1;
    }
    // n is the index of the last field, so exactly 19 fields need n == 18.
    if (n + 1 != f.size())
        return false;
    datei_kennung& k = e.kennung;
    protokoll_lesung& l = e.lesung;
    protokoll_werte& w = l.werte;
    int lesbar = 0, merkmale = 0;
    bool gut = zahl_lesen(f[2], k.geraet) && zahl_lesen(f[3], k.inode) && zahl_lesen(f[4], k.groesse)
               && zahl_lesen(f[5], k.geaendert_ns) && zahl_lesen(f[6], k.status_ns) && zahl_lesen(f[7], lesbar)
               && zahl_lesen(f[10], w.datum_schluessel) && zahl_lesen(f[11], merkmale) && zahl_lesen(f[12], w.soll)
               && zahl_lesen(f[13], w.richtig) && zahl_lesen(f[14], w.sofort) && zahl_lesen(f[15], w.falsch)
               && zahl_lesen(f[16], w.grossklein) && zahl_lesen(f[17], w.zeigen) && zahl_lesen(f[18], w.sekunden);
    gut = gut && demaskieren(f[0], e.ordner) && demaskieren(f[1], e.datei) && demaskieren(f[8], l.grund)
          && demaskieren(f[9], w.datum);
    // The flags are unpacked even from a bad line; the return value makes the caller discard the
    // whole cache.
    l.lesbar = lesbar == 1;
    w.unveraendert = merkmale & 1;
    w.kleinbuchstaben = merkmale & 2;
    w.grossbuchstaben = merkmale & 4;
    w.ohne_leerzeichen = merkmale & 8;
    w.ohne_satzzeichen = merkmale & 16;
    // lesbar may be only 0 or 1 and merkmale may use only the five low bits; anything else marks
    // the line as damaged.
    return gut && (lesbar == 0 || lesbar == 1) && merkmale >= 0 && merkmale < 32;
}

void zeile_schreiben(std::string& ziel, std::string_view ordner, const protokoll_eintrag& e)
{
    // e.kennung must hold a value; inhalt_von passes only entries that have one.
    const datei_kennung& k = *e.kennung;
    const protokoll_werte& w = e.lesung.werte;
    // The five flags go into bits 0 to 4, the bits zeile_lesen reads back; for example,
    // unveraendert and kleinbuchstaben give 1 | 2 = 3.
    const int merkmale = int{w.unveraendert} | int{w.kleinbuchstaben} << 1 | int{w.grossbuchstaben} << 2
                         | int{w.ohne_leerzeichen} << 3 | int{w.ohne_satzzeichen} << 4;
    // Texts pass through maskiert, so tabs and newlines in names cannot split fields or lines;
    // numbers are written in decimal, as zahl_lesen expects.
    const auto feld = [&ziel](const auto& wert, char danach) {
        if constexpr (std::is_convertible_v<decltype(wert), std::string_view>)
            ziel += maskiert(wert);
        else
            ziel += std::to_string(wert);
        ziel += danach;
    };
    // The order must match the indices in zeile_lesen: 0 folder, 1 file, 2-4 device, inode and
    // size, 5-6 the two times, 7 readable, 8 reason, 9 date, 10 date key, 11 flags, 12-17 counts,
    // 18 seconds.
    feld(ordner, '\t');
    feld(e.datei, '\t');
    for (std::uint64_t v : {k.geraet, k.inode, k.groesse})
        feld(v, '\t');
    feld(k.geaendert_ns, '\t');
    feld(k.status_ns, '\t');
    feld(int{e.lesung.lesbar}, '\t');
    feld(e.lesung.grund, '\t');
    feld(w.datum, '\t');
    feld(w.datum_schluessel, '\t');
    feld(merkmale, '\t');
    for (std::int32_t v : {w.soll, w.richtig, w.sofort, w.falsch, w.grossklein, w.zeigen})
        feld(v, '\t');
    // The last field ends with a newline instead of a tab, so the text ends in a newline, which
    // eintraege_laden requires.
    feld(w.sekunden, '\n');
}

std::int64_t jetzt_ns()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    // Wall-clock nanoseconds since the epoch, the time that inhalt_von compares the files' change
    // and status times against.
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// The bytes of a file, empty when it is missing, unreadable or too large to be a cache.
std::string datei_inhalt(const std::filesystem::path& datei)
{
    std::string inhalt;
    // O_NONBLOCK keeps the open from waiting on a FIFO at this path; the S_ISREG check then
    // refuses anything but a regular file.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return inhalt;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && static_cast<std::size_t>(info.st_size) <= groesste_merkdatei) {
        inhalt.resize(static_cast<std::size_t>(info.st_size));
        std::size_t gelesen = 0;
        // Reads up to the size fstat gave; an error other than EINTR, or an early end, stops the
        // loop, and the string is cut to what arrived.
        while (gelesen < inhalt.size()) {
            const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            gelesen += static_cast<std::size_t>(n);
        }
        inhalt.resize(gelesen);
    }
    ::close(fd);
    return inhalt;
}

// The cache folder with its missing parents, private to the user as a cache folder should be.
bool ordner_anlegen(const std::filesystem::path& ordner)
{
    // Creates each prefix in turn with mode 0700 and accepts one that exists; the final stat
    // requires the whole path to be a directory.
    std::filesystem::path bisher;
    for (const auto& teil : ordner) {
        bisher /= teil;
        if (::mkdir(bisher.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::stat(ordner.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Written whole beside its place and then put there, so that a reader never finds half a cache.
void datei_ersetzen(const std::filesystem::path& datei, std::string_view inhalt)
{
    if (!ordner_anlegen(datei.parent_path()))
        return;
    // The temporary file lies in the target's folder, so the rename below stays on one file system
    // and replaces the target in a single step.
    std::string vorlage = (datei.parent_path() / ".protokolle-XXXXXX").string();
    const int fd = ::mkostemp(vorlage.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    bool gut = true;
    std::size_t geschrieben = 0;
    while (gut && geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        gut = n > 0;
        if (gut)
            geschrieben += static_cast<std::size_t>(n);
    }
    // A failed close counts like a failed write; in either case, or when the rename fails, the
    // temporary file is removed and the old cache stays.
    gut = ::close(fd) == 0 && gut;
    if (!gut || ::rename(vorlage.c_str(), datei.c_str()) != 0)
        ::unlink(vorlage.c_str());
}

bool liegt_in(const std::filesystem::path& pfad, const std::filesystem::path& ordner)
{
    // Compares whole components, so /a/bc is not inside /a/b; a path counts as inside itself.
    auto p = pfad.begin();
    for (auto o = ordner.begin(); o != ordner.end(); ++o, ++p)
        if (p == pfad.end() || *p != *o)
            return false;
    return true;
}

}  // namespace

bool gemerkte_zahlen::laden(std::string_view bytes, std::string_view wurzel)
{
    dateien_.clear();
    const std::size_t ende = bytes.find('\n');
    // The header must be the fixed text followed by the sum of everything after the first newline;
    // a changed byte or an older layout returns false with no entries.
    if (!bytes.starts_with(merkdatei_kopf) || ende == std::string_view::npos
        || bytes.substr(merkdatei_kopf.size(), ende - merkdatei_kopf.size()) != hex(fnv1a(bytes.substr(ende + 1))))
        return false;
    return eintraege_laden(bytes.substr(ende + 1), wurzel);
}

bool gemerkte_zahlen::eintraege_laden(std::string_view eintraege, std::string_view wurzel)
{
    // The protocol folder's path, then a line per file.
    dateien_.clear();
    const std::size_t ende = eintraege.find('\n');
    bool gut =
        ende != std::string_view::npos && eintraege.substr(0, ende) == maskiert(wurzel) && eintraege.ends_with('\n');
    // Stops at the first bad line; that line is still pushed, but the whole list is cleared below.
    for (std::size_t anfang = ende + 1; gut && anfang < eintraege.size();) {
        const std::size_t zeilenende = eintraege.find('\n', anfang);
        eintrag e;
        gut = zeile_lesen(eintraege.substr(anfang, zeilenende - anfang), e);
        dateien_.push_back(std::move(e));
        anfang = zeilenende + 1;
    }
    // Found by folder and file; one that stands in it twice makes it no cache at all, rather
    // than one of the two figures by chance.
    const auto vor = [](const eintrag& a, const eintrag& b) {
        return std::tie(a.ordner, a.datei) < std::tie(b.ordner, b.datei);
    };
    const auto gleich = [](const eintrag& a, const eintrag& b) { return a.ordner == b.ordner && a.datei == b.datei; };
    // Sorting by folder, then file, lets ordner and datei search by halves and puts duplicates
    // side by side for adjacent_find.
    std::sort(dateien_.begin(), dateien_.end(), vor);
    gut = gut && std::adjacent_find(dateien_.begin(), dateien_.end(), gleich) == dateien_.end();
    if (!gut)
        dateien_.clear();
    return gut;
}

gemerkte_zahlen::ordner_eintraege gemerkte_zahlen::ordner(std::string_view auf_platte) const
{
    // equal_range hands the comparator the entry and the key in either order, so it tests which
    // side is the entry; after the sort, one folder's entries are contiguous.
    const auto [von, bis] =
        std::equal_range(dateien_.begin(), dateien_.end(), auf_platte, [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, eintrag>)
                return std::string_view(a.ordner) < b;
            else
                return a < std::string_view(b.ordner);
        });
    return ordner_eintraege(von, bis);
}

const gemerkte_zahlen::eintrag* gemerkte_zahlen::datei(ordner_eintraege ordner, std::string_view datei)
{
    const auto it = std::lower_bound(ordner.begin(), ordner.end(), datei,
                                     [](const eintrag& e, std::string_view name) { return e.datei < name; });
    // The folder's range is sorted by file name; a name that is not there gives nullptr.
    return it == ordner.end() || it->datei != datei ? nullptr : &*it;
}

std::optional<protokoll_lesung> gemerkte_zahlen::finden(std::string_view ordner, std::string_view datei,
                                                        const datei_kennung& kennung) const
{
    const eintrag* e = gemerkte_zahlen::datei(gemerkte_zahlen::ordner(ordner), datei);
    // An entry counts only while its stored identity equals the given one; otherwise the file is
    // read again.
    if (!e || !(e->kennung == kennung))
        return std::nullopt;
    return e->lesung;
}

std::string gemerkte_zahlen::inhalt_von(const klasse& k, std::string_view wurzel, std::int64_t sicher_bis_ns)
{
    std::string eintraege = maskiert(wurzel) + '\n';
    for (const schueler_ordner& schueler : k.schueler)
        for (const protokoll_eintrag& e : schueler.eintraege)
            if (e.kennung && e.kennung->geaendert_ns < sicher_bis_ns && e.kennung->status_ns < sicher_bis_ns)
                zeile_schreiben(eintraege, schueler.ordner, e);
    return mit_kopf(eintraege);
}

std::string gemerkte_zahlen::mit_kopf(std::string_view eintraege)
{
    return std::string(merkdatei_kopf) + hex(fnv1a(eintraege)) + "\n" + std::string(eintraege);
}

std::optional<std::filesystem::path> merkdatei(const std::filesystem::path& wurzel,
                                               const std::filesystem::path& datenordner)
{
    std::filesystem::path basis;
    // Only an absolute XDG_CACHE_HOME or HOME is used; with neither, no cache is used at all.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        basis = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        basis = std::filesystem::path(home) / ".cache";
    else
        return std::nullopt;
    std::error_code fehler;
    // weakly_canonical resolves the existing part of the path, so the checks below also catch a
    // cache folder that leads into the data folder through a link.
    const std::filesystem::path ordner = std::filesystem::weakly_canonical(basis / "zorbel05", fehler);
    // The overview never puts anything into the data folder, not even its cache.
    if (fehler || liegt_in(ordner, datenordner) || liegt_in(ordner, wurzel))
        return std::nullopt;
    char name[40];
    // The name comes from the root's path, so each protocol folder has its own file; the prefix
    // and 16 hex digits fit well within 40 bytes.
    std::snprintf(name, sizeof name, "protokolle-%016llx", static_cast<unsigned long long>(fnv1a(wurzel.native())));
    return ordner / name;
}

klasse klasse_lesen_gemerkt(std::string_view datpfad, std::int64_t unsicher_ns)
{
    std::error_code fehler;
    const std::filesystem::path wurzel = std::filesystem::canonical(protokollordner(datpfad), fehler);
    // Without a canonical protocol folder, the class is read without a cache.
    if (fehler)
        return klasse_lesen(datpfad);
    std::filesystem::path datenordner = std::filesystem::canonical(native_path(std::string(datpfad)), fehler);
    if (fehler)
        datenordner = wurzel.parent_path();
    const auto ort = merkdatei(wurzel, datenordner);
    if (!ort)
        return klasse_lesen(datpfad);

    const std::string alt = datei_inhalt(*ort);
    gemerkte_zahlen cache;
    // A missing or damaged cache loads as empty; groesse() then tells whether anything was loaded.
    cache.laden(alt, wurzel.native());
    // Taken before the reading, so files that change during it fall after beginn - unsicher_ns and
    // stay out of the new cache.
    const std::int64_t beginn = jetzt_ns();
    // An empty cache is passed as nullptr, so nothing is looked up.
    klasse k = klasse_lesen(datpfad, cache.groesse() ? &cache : nullptr);
    // Every file the cache knew was found unchanged and no other was read: nothing to write.
    std::size_t aus_merkdatei = 0;
    bool nur_aus_merkdatei = true;
    for (const schueler_ordner& s : k.schueler)
        for (const protokoll_eintrag& e : s.eintraege) {
            aus_merkdatei += e.aus_merkdatei;
            nur_aus_merkdatei = nur_aus_merkdatei && (e.aus_merkdatei || !e.kennung);
        }
    // Writing is skipped only when every file with an identity came from the cache and every
    // cached entry was used; a deleted file, for example, leaves aus_merkdatei below groesse(),
    // and the cache is rewritten.
    if (nur_aus_merkdatei && aus_merkdatei == cache.groesse())
        return k;
    const std::string neu = gemerkte_zahlen::inhalt_von(k, wurzel.native(), beginn - unsicher_ns);
    // Even then, the file is replaced only when its content differs from what was read.
    if (neu != alt)
        datei_ersetzen(*ort, neu);
    return k;
}
