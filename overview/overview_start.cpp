/*
 * Decides which data folder the overview reads and what the status line shows when none is known:
 * an argument on the command line wins, otherwise the line read from dateipfad.ina is used, and a
 * read failure or the first-run mark is kept in the result for start_hinweis to turn into text.
 */
#include "overview/overview_start.h"

#include <filesystem>
#include <system_error>

#include "base/cp1252.h"
#include "settings/data_path_file.h"

uebersicht_start datenordner_bestimmen(const std::vector<std::string>& argumente)
{
    uebersicht_start start;
    if (!argumente.empty()) {
        start.datpfad = utf8_to_cp1252(argumente.front());
        // The path must end in a separator before file names are added to it, so a backslash is
        // appended unless one is already there; an empty argument becomes a lone backslash.
        if (start.datpfad.empty() || (start.datpfad.back() != '\\' && start.datpfad.back() != '/'))
            start.datpfad += '\\';
        return start;
    }
    std::string zeile;
    start.fehler = datenpfad_zeile_lesen(zeile);
    // On failure datpfad stays empty, and the window shows that as the working folder.
    if (!start.fehler.ok())
        return start;
    if (zeile == erststart_marke) {
        start.erststart = true;
        return start;
    }
    start.datpfad = zeile;
    return start;
}

std::string start_hinweis(const uebersicht_start& start)
{
    if (start.erststart)
        return "Noch kein Datenordner eingerichtet: Zorbel 05 einmal starten und ihn w\xE4hlen.";
    if (start.fehler.ok())
        return {};
    std::error_code fehler;
    // The error_code overload is used so that an unknown working folder gives an empty name
    // instead of throwing.
    const std::string arbeitsordner = std::filesystem::current_path(fehler).string();
    return std::string(datenpfad_datei) + " im Arbeitsordner " + utf8_to_cp1252(arbeitsordner) + ": "
           + error_text(start.fehler) + " Ohne sie ist kein Datenordner bekannt.";
}
