#include "overview/figure_cache.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/paths.h"

namespace {

// Changing the layout of an entry changes this line, so that an older cache reads as none.
inline constexpr std::string_view kopfzeile = "Zorbel 05 Protokollzahlen 1\n";
// A cache larger than this is no cache of ours.
inline constexpr std::size_t groesster_cache = 64u << 20;

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Numbers little-endian whatever the machine, texts with their length before them.
class schreiber {
public:
    explicit schreiber(std::string& ziel) : ziel_(ziel) {}
    void zahl(std::uint64_t v)
    {
        char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<char>(v >> (8 * i));
        ziel_.append(bytes, 8);
    }
    void text(std::string_view t)
    {
        zahl(t.size());
        ziel_.append(t);
    }

private:
    std::string& ziel_;
};

class leser {
public:
    explicit leser(std::string_view bytes) : rest_(bytes) {}
    std::uint64_t zahl()
    {
        if (rest_.size() < 8) {
            gut_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
        rest_.remove_prefix(8);
        return v;
    }
    std::int64_t vorzeichen_zahl() { return static_cast<std::int64_t>(zahl()); }
    std::int32_t zaehler()
    {
        const std::int64_t v = vorzeichen_zahl();
        if (v < INT32_MIN || v > INT32_MAX)
            gut_ = false;
        return static_cast<std::int32_t>(v);
    }
    std::string_view text()
    {
        const std::uint64_t n = zahl();
        if (!gut_ || n > rest_.size()) {
            gut_ = false;
            return {};
        }
        const std::string_view t = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return t;
    }
    [[nodiscard]] bool gut() const { return gut_; }
    [[nodiscard]] bool am_ende() const { return rest_.empty(); }

private:
    std::string_view rest_;
    bool gut_ = true;
};

void lesung_schreiben(schreiber& s, const protokoll_lesung& l)
{
    const protokoll_werte& w = l.werte;
    s.zahl(l.lesbar);
    s.text(l.grund);
    s.text(w.datum);
    s.zahl(static_cast<std::uint64_t>(w.datum_schluessel));
    s.zahl(std::uint64_t{w.unveraendert} | std::uint64_t{w.kleinbuchstaben} << 1 | std::uint64_t{w.grossbuchstaben} << 2
           | std::uint64_t{w.ohne_leerzeichen} << 3 | std::uint64_t{w.ohne_satzzeichen} << 4);
    for (std::int32_t v : {w.soll, w.richtig, w.sofort, w.falsch, w.grossklein, w.zeigen})
        s.zahl(static_cast<std::uint64_t>(std::int64_t{v}));
    s.zahl(static_cast<std::uint64_t>(w.sekunden));
}

protokoll_lesung lesung_lesen(leser& l)
{
    protokoll_lesung lesung;
    protokoll_werte& w = lesung.werte;
    lesung.lesbar = l.zahl() != 0;
    lesung.grund = l.text();
    w.datum = l.text();
    w.datum_schluessel = l.zaehler();
    const std::uint64_t merkmale = l.zahl();
    w.unveraendert = merkmale & 1;
    w.kleinbuchstaben = merkmale & 2;
    w.grossbuchstaben = merkmale & 4;
    w.ohne_leerzeichen = merkmale & 8;
    w.ohne_satzzeichen = merkmale & 16;
    for (std::int32_t* v : {&w.soll, &w.richtig, &w.sofort, &w.falsch, &w.grossklein, &w.zeigen})
        *v = l.zaehler();
    w.sekunden = l.vorzeichen_zahl();
    return lesung;
}

std::int64_t jetzt_ns()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// The bytes of a file, empty when it is missing, unreadable or too large to be a cache.
std::string datei_inhalt(const std::filesystem::path& datei)
{
    std::string inhalt;
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return inhalt;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= groesster_cache) {
        inhalt.resize(static_cast<std::size_t>(info.st_size));
        std::size_t gelesen = 0;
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
    gut = ::close(fd) == 0 && gut;
    if (!gut || ::rename(vorlage.c_str(), datei.c_str()) != 0)
        ::unlink(vorlage.c_str());
}

bool liegt_in(const std::filesystem::path& pfad, const std::filesystem::path& ordner)
{
    auto p = pfad.begin();
    for (auto o = ordner.begin(); o != ordner.end(); ++o, ++p)
        if (p == pfad.end() || *p != *o)
            return false;
    return true;
}

}  // namespace

bool zahlen_cache::laden(std::string_view bytes, std::string_view wurzel)
{
    eintraege_.clear();
    anzahl_ = 0;
    if (!bytes.starts_with(kopfzeile))
        return false;
    bytes.remove_prefix(kopfzeile.size());
    leser pruefung(bytes.substr(0, 8));
    const std::uint64_t summe = pruefung.zahl();
    if (!pruefung.gut() || summe != fnv1a(bytes.substr(8)))
        return false;
    return eintraege_laden(bytes.substr(8), wurzel);
}

bool zahlen_cache::eintraege_laden(std::string_view bytes, std::string_view wurzel)
{
    eintraege_.clear();
    anzahl_ = 0;
    leser l(bytes);
    if (l.text() != wurzel)
        return false;
    const std::uint64_t ordner = l.zahl();
    for (std::uint64_t i = 0; i < ordner && l.gut(); ++i) {
        auto& dateien = eintraege_[std::string(l.text())];
        const std::uint64_t anzahl = l.zahl();
        for (std::uint64_t j = 0; j < anzahl && l.gut(); ++j) {
            std::string datei(l.text());
            eintrag e;
            e.kennung = {l.zahl(), l.zahl(), l.zahl(), l.vorzeichen_zahl(), l.vorzeichen_zahl()};
            e.lesung = lesung_lesen(l);
            if (l.gut()) {
                dateien.insert_or_assign(std::move(datei), std::move(e));
                ++anzahl_;
            }
        }
    }
    if (!l.gut() || !l.am_ende()) {
        eintraege_.clear();
        anzahl_ = 0;
        return false;
    }
    return true;
}

const zahlen_cache::ordner_eintraege* zahlen_cache::ordner(const std::string& schueler) const
{
    const auto it = eintraege_.find(schueler);
    return it == eintraege_.end() ? nullptr : &it->second;
}

const zahlen_cache::eintrag* zahlen_cache::datei(const ordner_eintraege* ordner, const std::string& datei)
{
    if (!ordner)
        return nullptr;
    const auto it = ordner->find(datei);
    return it == ordner->end() ? nullptr : &it->second;
}

const protokoll_lesung* zahlen_cache::finden(const std::string& schueler, const std::string& datei,
                                             const datei_kennung& kennung) const
{
    const eintrag* e = zahlen_cache::datei(ordner(schueler), datei);
    return e && e->kennung == kennung ? &e->lesung : nullptr;
}

std::string zahlen_cache::inhalt_von(const klasse& k, std::string_view wurzel, std::int64_t sicher_bis_ns)
{
    // Per pupil folder its name and its files; a file as its name, its status and its figures.
    std::string eintraege;
    eintraege.reserve(1024 + 200 * k.schueler.size() * 99);
    schreiber l(eintraege);
    l.text(wurzel);
    l.zahl(k.schueler.size());
    for (const schueler_ordner& schueler : k.schueler) {
        l.text(schueler.name);
        const std::size_t anzahl_stelle = eintraege.size();
        l.zahl(0);
        std::uint64_t anzahl = 0;
        for (const protokoll_eintrag& e : schueler.eintraege) {
            if (!e.kennung || e.kennung->geaendert_ns >= sicher_bis_ns || e.kennung->status_ns >= sicher_bis_ns)
                continue;
            l.text(e.datei);
            l.zahl(e.kennung->geraet);
            l.zahl(e.kennung->inode);
            l.zahl(e.kennung->groesse);
            l.zahl(static_cast<std::uint64_t>(e.kennung->geaendert_ns));
            l.zahl(static_cast<std::uint64_t>(e.kennung->status_ns));
            lesung_schreiben(l, e.lesung);
            ++anzahl;
        }
        std::string zahl;
        schreiber(zahl).zahl(anzahl);
        eintraege.replace(anzahl_stelle, zahl.size(), zahl);
    }

    std::string inhalt(kopfzeile);
    schreiber(inhalt).zahl(fnv1a(eintraege));
    return inhalt + eintraege;
}

std::optional<std::filesystem::path> cache_datei(const std::filesystem::path& wurzel,
                                                 const std::filesystem::path& datenordner)
{
    std::filesystem::path basis;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        basis = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        basis = std::filesystem::path(home) / ".cache";
    else
        return std::nullopt;
    std::error_code fehler;
    const std::filesystem::path ordner = std::filesystem::weakly_canonical(basis / "zorbel05", fehler);
    // The overview never puts anything into the data folder, not even its cache.
    if (fehler || liegt_in(ordner, datenordner) || liegt_in(ordner, wurzel))
        return std::nullopt;
    char name[40];
    std::snprintf(name, sizeof name, "protokolle-%016llx",
                  static_cast<unsigned long long>(fnv1a(wurzel.native())));
    return ordner / name;
}

klasse klasse_lesen_gemerkt(std::string_view datpfad, std::int64_t unsicher_ns)
{
    std::error_code fehler;
    const std::filesystem::path wurzel = std::filesystem::canonical(protokollordner(datpfad), fehler);
    if (fehler)
        return klasse_lesen(datpfad);
    std::filesystem::path datenordner = std::filesystem::canonical(native_path(std::string(datpfad)), fehler);
    if (fehler)
        datenordner = wurzel.parent_path();
    const auto ort = cache_datei(wurzel, datenordner);
    if (!ort)
        return klasse_lesen(datpfad);

    const std::string bisher = datei_inhalt(*ort);
    zahlen_cache cache;
    cache.laden(bisher, wurzel.native());
    const std::int64_t beginn = jetzt_ns();
    klasse k = klasse_lesen(datpfad, cache.groesse() ? &cache : nullptr);
    // Every file the cache knew was found unchanged and no other was read: nothing to write.
    std::size_t aus_cache = 0;
    bool nur_aus_cache = true;
    for (const schueler_ordner& s : k.schueler)
        for (const protokoll_eintrag& e : s.eintraege) {
            aus_cache += e.aus_cache;
            nur_aus_cache = nur_aus_cache && (e.aus_cache || !e.kennung);
        }
    if (nur_aus_cache && aus_cache == cache.groesse())
        return k;
    const std::string neu = zahlen_cache::inhalt_von(k, wurzel.native(), beginn - unsicher_ns);
    if (neu != bisher)
        datei_ersetzen(*ort, neu);
    return k;
}
