#pragma once
// The figures of every protocol file as last read, kept in the user's cache folder
// ($XDG_CACHE_HOME/zorbel05, else ~/.cache/zorbel05), never in the data folder. A class of
// thirty pupils holds three thousand files; with the cache a start opens only the files that
// are new or changed since the last one and asks the others for their status alone.
//
// A file's figures are taken from the cache only while its device, inode, size, modification
// and status change times are all as they were when it was read: writing into a file changes
// its status time, which no program can set back, and a file copied into its place has
// another inode. A file changed within the last seconds before it was read is not kept, since
// its times may not yet tell a later change in the same tick (coarse file system clocks).
//
// The cache is a convenience only: when it cannot be read, written or trusted, the overview
// reads every file as without it, and says nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "overview/class_folder.h"

// The cache is one text file: a head line with the layout and a check sum of the rest, the
// protocol folder's path, then a line per file with its folder and name on disk, its status
// and its figures, separated by tabs; a tab, line end or backslash in a name or text is
// written as \t, \n or \\.
class gemerkte_zahlen {
public:
    // Takes the bytes of a cache file written for the protocol folder `wurzel` (its real
    // path). Bytes that are damaged or belong to another folder leave the cache empty.
    bool laden(std::string_view bytes, std::string_view wurzel);

    struct eintrag {
        std::string ordner, datei;
        datei_kennung kennung;
        protokoll_lesung lesung;
    };
    // The files of one pupil's folder, in order of name.
    using ordner_eintraege = std::span<const eintrag>;

    // A pupil's folder by its name on disk, then a file in it by its name: none when the
    // cache has none.
    [[nodiscard]] ordner_eintraege ordner(std::string_view auf_platte) const;
    [[nodiscard]] static const eintrag* datei(ordner_eintraege ordner, std::string_view datei);
    // The figures of the file if the cache has them for exactly this status.
    [[nodiscard]] std::optional<protokoll_lesung> finden(std::string_view ordner, std::string_view datei,
                                                         const datei_kennung& kennung) const;
    // The number of files it has figures for.
    [[nodiscard]] std::size_t groesse() const { return dateien_.size(); }

    // The bytes of a cache file for the class as read: every protocol file whose bytes were
    // judged, unless it changed after `sicher_bis_ns` (ns since 1970).
    [[nodiscard]] static std::string inhalt_von(const klasse& k, std::string_view wurzel, std::int64_t sicher_bis_ns);
    // A cache file of the given lines after the head line: the head line with their check sum
    // in front.
    [[nodiscard]] static std::string mit_kopf(std::string_view eintraege);

private:
    bool eintraege_laden(std::string_view eintraege, std::string_view wurzel);

    std::vector<eintrag> dateien_;  // by folder, then by file
};

// How long before the reading began a file must have changed last for its figures to be kept.
inline constexpr std::int64_t sicherheitsabstand_ns = 2'000'000'000;

// The cache file for a protocol folder (its real path), or none when the user has no cache
// folder or it lies inside the data folder `datenordner` (a real path too).
[[nodiscard]] std::optional<std::filesystem::path> merkdatei(const std::filesystem::path& wurzel,
                                                             const std::filesystem::path& datenordner);

// klasse_lesen with the cache: reads it, uses it, and writes it anew when anything changed.
[[nodiscard]] klasse klasse_lesen_gemerkt(std::string_view datpfad, std::int64_t unsicher_ns = sicherheitsabstand_ns);
