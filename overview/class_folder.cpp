#include "overview/class_folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "base/cp1252.h"
#include "base/io_result.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "overview/figure_cache.h"
#include "typing/protocol_storage.h"

namespace {

// A name on disk as the program speaks of it. A name that is no Windows-1252 text (another
// system's encoding) cannot have been written by the program; the flag says so.
std::string windows_name(const std::string& auf_platte, bool& windows_text)
{
    // Nearly every name is plain ASCII ("01.txt"), the same in both encodings.
    if (std::all_of(auf_platte.begin(), auf_platte.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        windows_text = true;
        return auf_platte;
    }
    std::string name = utf8_to_cp1252(auf_platte);
    windows_text = cp1252_to_utf8(name) == auf_platte;
    return name;
}

struct ordner_eintrag {
    std::string name;  // as on disk
    bool ordner = false;
};

// The entries of an open folder, by name. The handle is closed.
std::vector<ordner_eintrag> eintraege_von(int ordner_fd)
{
    std::vector<ordner_eintrag> liste;
    DIR* ordner = ::fdopendir(ordner_fd);
    if (!ordner) {
        ::close(ordner_fd);
        return liste;
    }
    while (const dirent* e = ::readdir(ordner)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        bool ist_ordner = e->d_type == DT_DIR;
        // Links and file systems that do not say the kind of an entry: ask for it.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat info {};
            ist_ordner = ::fstatat(::dirfd(ordner), e->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        liste.push_back({std::string(name), ist_ordner});
    }
    ::closedir(ordner);
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return liste;
}

datei_kennung kennung_von(const struct stat& info)
{
    auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

// The whole file through the program's text file layer, or the failure's text. `inhalt` is one
// buffer for every file, so that it is allocated once.
bool datei_lesen(int ordner_fd, const std::string& name, std::string& inhalt, std::optional<datei_kennung>& kennung,
                 std::string& grund)
{
    bool zu_gross = false;
    std::optional<struct stat> status;
    const io_result r = read_small_file(ordner_fd, name, groesste_protokolldatei, inhalt, zu_gross, status);
    if (status)
        kennung = kennung_von(*status);
    if (!r.ok()) {
        grund = error_text(r);
        return false;
    }
    if (zu_gross) {
        grund = "zu gro\xDF f\xFCr ein Protokoll";
        return false;
    }
    return true;
}

struct lesart {
    bool mit_uebungszeilen = false;
    const gemerkte_zahlen* cache = nullptr;
};

protokoll_eintrag eintrag_lesen(int ordner_fd, const ordner_eintrag& eintrag, bool ordner_windows_text,
                                std::string& puffer, bool mit_uebungszeilen, gemerkte_zahlen::ordner_eintraege gemerkt)
{
    protokoll_eintrag e;
    bool windows_text = false;
    e.datei = windows_name(eintrag.name, windows_text);
    e.nummer = protokoll_nummer(e.datei);
    if (e.nummer == 0) {
        // Digits and ".txt" with a number the program never writes, such as 100.txt or 00.txt.
        const auto punkt = e.datei.rfind('.');
        const bool nummer_txt = punkt != std::string::npos && punkt >= 2
                                && cp1252_lower(e.datei.substr(punkt)) == ".txt"
                                && e.datei.find_first_not_of("0123456789") == punkt;
        e.lesung.grund = nummer_txt ? "Nummer au\337erhalb von 01 bis 99" : "kein Protokollname";
        return e;
    }
    if (eintrag.ordner) {
        e.lesung.grund = "ein Ordner, keine Datei";
        return e;
    }
    if (!windows_text || !ordner_windows_text) {
        e.lesung.grund = "Name nicht in Windows-1252";
        return e;
    }
    // Only a file the cache has figures for is asked for its status first; any other is
    // opened straight away, so a class read for the first time pays nothing for the cache.
    if (const gemerkte_zahlen::eintrag* bekannt = gemerkte_zahlen::datei(gemerkt, e.datei)) {
        struct stat info {};
        if (::fstatat(ordner_fd, eintrag.name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode)
            && kennung_von(info) == bekannt->kennung) {
            e.lesung = bekannt->lesung;
            e.kennung = bekannt->kennung;
            e.aus_merkdatei = true;
            return e;
        }
    }
    if (datei_lesen(ordner_fd, eintrag.name, puffer, e.kennung, e.lesung.grund))
        e.lesung = protokoll_auslesen(dateizeilen(puffer), mit_uebungszeilen);
    return e;
}

// One pupil's folder: its protocols in order of number, then every other entry.
schueler_ordner schueler_lesen(int wurzel_fd, const ordner_eintrag& ordner, std::string& puffer, const lesart& art)
{
    schueler_ordner s;
    bool windows_text = false;
    s.name = windows_name(ordner.name, windows_text);
    s.ordner = ordner.name;
    const int ordner_fd = ::openat(wurzel_fd, ordner.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner_fd >= 0) {
        // In order of name, protocol names come in order of number; the other entries follow.
        std::vector<protokoll_eintrag> andere;
        const gemerkte_zahlen::ordner_eintraege gemerkt =
            art.cache ? art.cache->ordner(ordner.name) : gemerkte_zahlen::ordner_eintraege{};
        const std::vector<ordner_eintrag> liste = eintraege_von(::dup(ordner_fd));
        s.eintraege.reserve(liste.size());
        for (const auto& eintrag : liste) {
            protokoll_eintrag e =
                eintrag_lesen(ordner_fd, eintrag, windows_text, puffer, art.mit_uebungszeilen, gemerkt);
            (e.nummer ? s.eintraege : andere).push_back(std::move(e));
        }
        std::stable_sort(s.eintraege.begin(), s.eintraege.end(), protokoll_vor);
        std::move(andere.begin(), andere.end(), std::back_inserter(s.eintraege));
        ::close(ordner_fd);
    } else {
        // The pupil stays in the table, and the page says why nothing of theirs is there.
        protokoll_eintrag e;
        e.datei = "(Ordner)";
        e.lesung.grund = error_text(io_result_from_errno(errno));
        s.eintraege.push_back(std::move(e));
    }
    return s;
}

}  // namespace

int protokoll_nummer(std::string_view datei)
{
    if (datei.size() != 6 || cp1252_lower(datei.substr(2)) != ".txt")
        return 0;
    if (datei[0] < '0' || datei[0] > '9' || datei[1] < '0' || datei[1] > '9')
        return 0;
    return (datei[0] - '0') * 10 + (datei[1] - '0');
}

std::string protokollordner(std::string_view datpfad)
{
    return native_path(std::string(datpfad) + std::string(protokoll_ordner_name));
}

klasse klasse_lesen(std::string_view datpfad, const gemerkte_zahlen* cache)
{
    klasse k;
    k.datpfad = datpfad;
    // Nearly three thousand files are read through folder handles: each file is then found
    // by its own name in its open folder, not by its whole path again.
    const int wurzel_fd = ::open(protokollordner(datpfad).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (wurzel_fd < 0) {
        k.ordner_fehlt = true;
        struct stat info {};
        k.datenordner_fehlt = ::stat(native_path(datpfad).c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
        return k;
    }
    std::vector<ordner_eintrag> ordner;
    for (auto& eintrag : eintraege_von(::dup(wurzel_fd)))
        if (eintrag.ordner)
            ordner.push_back(std::move(eintrag));
    k.schueler.resize(ordner.size());
    const lesart art{false, cache};
    const auto lesen = [&](std::size_t von, std::size_t bis) {
        std::string puffer;
        for (std::size_t i = von; i < bis; ++i)
            k.schueler[i] = schueler_lesen(wurzel_fd, ordner[i], puffer, art);
    };
    // Opening thousands of small files is mostly waiting, for the kernel or, on a school
    // server, for the network: without figures from the cache the second half of the class is
    // read on a second thread, which halves a first start on a share. With them, a file costs
    // one status call, and one thread reads it all.
    const bool zwei_kerne = !cache || cache->groesse() == 0;
    const std::size_t mitte = zwei_kerne ? ordner.size() / 2 : ordner.size();
    std::future<void> zweite_haelfte;
    try {
        if (zwei_kerne)
            zweite_haelfte = std::async(std::launch::async, lesen, mitte, ordner.size());
    } catch (const std::system_error&) {
        lesen(mitte, ordner.size());
    }
    lesen(0, mitte);
    if (zweite_haelfte.valid())
        zweite_haelfte.get();
    ::close(wurzel_fd);
    return k;
}

schueler_ordner schueler_ganz_lesen(std::string_view datpfad, const schueler_ordner& schueler)
{
    const int wurzel_fd = ::open(protokollordner(datpfad).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string puffer;
    schueler_ordner s = schueler_lesen(wurzel_fd, {schueler.ordner, true}, puffer, lesart{true, nullptr});
    if (wurzel_fd >= 0)
        ::close(wurzel_fd);
    return s;
}

bool protokoll_vor(const protokoll_eintrag& a, const protokoll_eintrag& b)
{
    // A damaged file has no date to go by: it follows the protocols, in order of number.
    if (a.lesung.lesbar != b.lesung.lesbar)
        return a.lesung.lesbar;
    if (a.lesung.werte.datum_schluessel != b.lesung.werte.datum_schluessel)
        return a.lesung.werte.datum_schluessel < b.lesung.werte.datum_schluessel;
    return a.nummer < b.nummer;
}

std::vector<const protokoll_eintrag*> lesbare_eintraege(const schueler_ordner& s)
{
    std::vector<const protokoll_eintrag*> liste;
    for (const auto& e : s.eintraege)
        if (e.nummer && e.lesung.lesbar)
            liste.push_back(&e);
    return liste;
}

std::vector<const protokoll_werte*> lesbare_protokolle(const schueler_ordner& s)
{
    std::vector<const protokoll_werte*> liste;
    for (const protokoll_eintrag* e : lesbare_eintraege(s))
        liste.push_back(&e->lesung.werte);
    return liste;
}
