#include "overview/figure_cache.h"

#include <algorithm>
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
inline constexpr std::string_view kopfzeile = "Zorbel 05 Protokollzahlen 2\n";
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

// The check sum of a cache: eight bytes at a time, since a class's cache is half a megabyte
// and is checked at every start. It finds damage, nobody's tampering; the cache is private.
std::uint64_t pruefsumme(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull ^ bytes.size();
    auto mischen = [&h](std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        for (int k = 0; k < 8; ++k)
            w |= std::uint64_t{static_cast<unsigned char>(bytes[i + k])} << (8 * k);
        mischen(w);
    }
    for (; i < bytes.size(); ++i)
        mischen(static_cast<unsigned char>(bytes[i]));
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
    [[nodiscard]] const char* stelle() const { return rest_.data(); }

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

// Reads the figures of one entry into `ziel`, or only steps over them when there is none.
void lesung_lesen(leser& l, protokoll_lesung* ziel)
{
    protokoll_lesung verworfen;
    protokoll_lesung& lesung = ziel ? *ziel : verworfen;
    protokoll_werte& w = lesung.werte;
    lesung.lesbar = l.zahl() != 0;
    const std::string_view grund = l.text();
    const std::string_view datum = l.text();
    if (ziel) {
        lesung.grund = grund;
        w.datum = datum;
    }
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

void zahlen_cache::leeren()
{
    bytes_.clear();
    dateien_.clear();
    ordner_.clear();
}

bool zahlen_cache::laden(std::string bytes, std::string_view wurzel)
{
    leeren();
    const std::size_t anfang = kopfzeile.size() + 8;
    if (!bytes.starts_with(kopfzeile) || bytes.size() < anfang)
        return false;
    leser pruefung(std::string_view(bytes).substr(kopfzeile.size(), 8));
    if (pruefung.zahl() != pruefsumme(std::string_view(bytes).substr(anfang)))
        return false;
    bytes_ = std::move(bytes);
    return eintraege_nehmen(anfang, wurzel);
}

bool zahlen_cache::eintraege_laden(std::string_view eintraege, std::string_view wurzel)
{
    leeren();
    bytes_ = eintraege;
    return eintraege_nehmen(0, wurzel);
}

bool zahlen_cache::eintraege_nehmen(std::size_t anfang, std::string_view wurzel)
{
    // Per pupil folder its name on disk and its files; a file as its name, its status and
    // its figures. Everything is checked here, so that a file found later reads whole.
    leser l(std::string_view(bytes_).substr(anfang));
    bool gut = l.text() == wurzel;
    const std::uint64_t ordnerzahl = gut ? l.zahl() : 0;
    for (std::uint64_t i = 0; i < ordnerzahl && l.gut(); ++i) {
        ordner_stelle ordner{l.text(), dateien_.size(), dateien_.size()};
        const std::uint64_t anzahl = l.zahl();
        for (std::uint64_t j = 0; j < anzahl && l.gut(); ++j) {
            eintrag e;
            e.datei = l.text();
            e.kennung = {l.zahl(), l.zahl(), l.zahl(), l.vorzeichen_zahl(), l.vorzeichen_zahl()};
            const char* zahlen_anfang = l.stelle();
            lesung_lesen(l, nullptr);
            e.zahlen = std::string_view(zahlen_anfang, static_cast<std::size_t>(l.stelle() - zahlen_anfang));
            if (l.gut())
                dateien_.push_back(e);
        }
        ordner.bis = dateien_.size();
        ordner_.push_back(ordner);
    }
    gut = gut && l.gut() && l.am_ende();

    // Written in order of name, as the folders list them; a cache that is not is sorted.
    const auto nach_name = [](const auto& a, const auto& b) { return a.name < b.name; };
    const auto nach_datei = [](const eintrag& a, const eintrag& b) { return a.datei < b.datei; };
    if (!std::is_sorted(ordner_.begin(), ordner_.end(), nach_name))
        std::sort(ordner_.begin(), ordner_.end(), nach_name);
    for (std::size_t i = 0; gut && i < ordner_.size(); ++i) {
        const auto von = dateien_.begin() + static_cast<std::ptrdiff_t>(ordner_[i].von);
        const auto bis = dateien_.begin() + static_cast<std::ptrdiff_t>(ordner_[i].bis);
        if (!std::is_sorted(von, bis, nach_datei))
            std::sort(von, bis, nach_datei);
        // A folder or a file twice is no cache of ours.
        gut = std::adjacent_find(von, bis, [](const eintrag& a, const eintrag& b) { return a.datei == b.datei; }) == bis
              && (i == 0 || ordner_[i - 1].name != ordner_[i].name);
    }
    if (!gut)
        leeren();
    return gut;
}

protokoll_lesung zahlen_cache::eintrag::lesung() const
{
    protokoll_lesung lesung;
    leser l(zahlen);
    lesung_lesen(l, &lesung);
    return lesung;
}

zahlen_cache::ordner_eintraege zahlen_cache::ordner(std::string_view auf_platte) const
{
    const auto it = std::lower_bound(ordner_.begin(), ordner_.end(), auf_platte,
                                     [](const ordner_stelle& o, std::string_view name) { return o.name < name; });
    if (it == ordner_.end() || it->name != auf_platte)
        return {};
    return ordner_eintraege(dateien_).subspan(it->von, it->bis - it->von);
}

const zahlen_cache::eintrag* zahlen_cache::datei(ordner_eintraege ordner, std::string_view datei)
{
    const auto it = std::lower_bound(ordner.begin(), ordner.end(), datei,
                                     [](const eintrag& e, std::string_view name) { return e.datei < name; });
    return it == ordner.end() || it->datei != datei ? nullptr : &*it;
}

std::optional<protokoll_lesung> zahlen_cache::finden(std::string_view ordner, std::string_view datei,
                                                     const datei_kennung& kennung) const
{
    const eintrag* e = zahlen_cache::datei(zahlen_cache::ordner(ordner), datei);
    if (!e || !(e->kennung == kennung))
        return std::nullopt;
    return e->lesung();
}

std::string zahlen_cache::inhalt_von(const klasse& k, std::string_view wurzel, std::int64_t sicher_bis_ns)
{
    // Per pupil folder its name on disk and its files; a file as its name, its status and its
    // figures.
    std::string eintraege;
    eintraege.reserve(1024 + 200 * k.schueler.size() * 99);
    schreiber l(eintraege);
    l.text(wurzel);
    l.zahl(k.schueler.size());
    for (const schueler_ordner& schueler : k.schueler) {
        l.text(schueler.ordner);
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
    schreiber(inhalt).zahl(pruefsumme(eintraege));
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
    std::snprintf(name, sizeof name, "protokolle-%016llx", static_cast<unsigned long long>(fnv1a(wurzel.native())));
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

    zahlen_cache cache;
    cache.laden(datei_inhalt(*ort), wurzel.native());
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
    if (neu != cache.bytes())
        datei_ersetzen(*ort, neu);
    return k;
}
