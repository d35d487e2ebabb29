#include "overview/class_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/cp1252.h"
#include "base/paths.h"

namespace {

inline constexpr std::string_view protokoll_ordner_name = "TippNachProt\\";

// A name on disk as the program speaks of it. A name that is no Windows-1252 text (another
// system's encoding) cannot be reached by a Windows-form path; the flag says so.
std::string windows_name(const std::string& auf_platte, bool& erreichbar)
{
    std::string name = utf8_to_cp1252(auf_platte);
    erreichbar = cp1252_to_utf8(name) == auf_platte;
    return name;
}

std::vector<std::filesystem::directory_entry> eintraege_von(const std::filesystem::path& ordner)
{
    std::vector<std::filesystem::directory_entry> liste;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec))
        liste.push_back(*it);
    std::sort(liste.begin(), liste.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return liste;
}

protokoll_eintrag eintrag_lesen(const std::filesystem::directory_entry& eintrag, const std::string& ordner_pfad,
                                bool ordner_erreichbar)
{
    protokoll_eintrag e;
    bool erreichbar = false;
    e.datei = windows_name(eintrag.path().filename().string(), erreichbar);
    e.nummer = protokoll_nummer(e.datei);
    std::error_code ec;
    if (e.nummer == 0) {
        // Digits and ".txt" with a number the program never writes, such as 100.txt or 00.txt.
        const auto punkt = e.datei.rfind('.');
        const bool nummer_txt = punkt != std::string::npos && punkt >= 2 && punkt <= 12
                                && cp1252_lower(e.datei.substr(punkt)) == ".txt"
                                && e.datei.find_first_not_of("0123456789") == punkt;
        const bool ausserhalb = nummer_txt && (std::stoll(e.datei.substr(0, punkt)) == 0 || punkt > 2);
        e.lesung.grund = ausserhalb ? "Nummer au\xDF" "erhalb von 01 bis 99" : "kein Protokollname";
    } else if (eintrag.is_directory(ec)) {
        e.lesung.grund = "ein Ordner, keine Datei";
    } else if (!erreichbar || !ordner_erreichbar) {
        e.lesung.grund = "Name nicht in Windows-1252";
    } else {
        e.lesung = protokoll_datei_lesen(ordner_pfad + e.datei);
    }
    return e;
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

klasse klasse_lesen(std::string_view datpfad)
{
    klasse k;
    k.datpfad = datpfad;
    const std::string wurzel = std::string(datpfad) + std::string(protokoll_ordner_name);
    std::error_code ec;
    const auto wurzel_pfad = native_path(wurzel);
    if (!std::filesystem::is_directory(wurzel_pfad, ec)) {
        k.ordner_fehlt = true;
        return k;
    }
    for (const auto& ordner : eintraege_von(wurzel_pfad)) {
        if (!ordner.is_directory(ec))
            continue;
        schueler_ordner s;
        bool erreichbar = false;
        s.name = windows_name(ordner.path().filename().string(), erreichbar);
        const std::string ordner_pfad = wurzel + s.name + "\\";
        for (const auto& eintrag : eintraege_von(ordner.path()))
            s.eintraege.push_back(eintrag_lesen(eintrag, ordner_pfad, erreichbar));
        std::stable_sort(s.eintraege.begin(), s.eintraege.end(), [](const auto& a, const auto& b) {
            const int na = a.nummer ? a.nummer : 1000, nb = b.nummer ? b.nummer : 1000;
            return na < nb;
        });
        k.schueler.push_back(std::move(s));
    }
    return k;
}

std::vector<const protokoll_werte*> lesbare_protokolle(const schueler_ordner& s)
{
    std::vector<const protokoll_werte*> liste;
    for (const auto& e : s.eintraege)
        if (e.nummer && e.lesung.lesbar)
            liste.push_back(&e.lesung.werte);
    return liste;
}
