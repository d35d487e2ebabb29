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

class zahlen_cache {
public:
    zahlen_cache() = default;
    // The entries point into the cache's own bytes.
    zahlen_cache(const zahlen_cache&) = delete;
    zahlen_cache& operator=(const zahlen_cache&) = delete;

    // Takes the bytes of a cache file written for the protocol folder `wurzel` (its real
    // path). Bytes that are damaged or belong to another folder leave the cache empty.
    bool laden(std::string bytes, std::string_view wurzel);
    // The same for the entries after the head line and the check sum.
    bool eintraege_laden(std::string_view eintraege, std::string_view wurzel);

    struct eintrag {
        std::string_view datei;
        datei_kennung kennung;
        std::string_view zahlen;  // the figures as stored, checked when the cache was taken
        // The figures, read from their bytes when a file is found unchanged.
        [[nodiscard]] protokoll_lesung lesung() const;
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
    // The bytes it was taken from.
    [[nodiscard]] const std::string& bytes() const { return bytes_; }

    // The bytes of a cache file for the class as read: every protocol file whose bytes were
    // judged, unless it changed after `sicher_bis_ns` (ns since 1970).
    [[nodiscard]] static std::string inhalt_von(const klasse& k, std::string_view wurzel, std::int64_t sicher_bis_ns);

private:
    bool eintraege_nehmen(std::size_t anfang, std::string_view wurzel);
    void leeren();

    struct ordner_stelle {
        std::string_view name;
        std::size_t von = 0, bis = 0;  // its files in dateien_
    };
    std::string bytes_;
    std::vector<eintrag> dateien_;       // pupil by pupil, each pupil's files by name
    std::vector<ordner_stelle> ordner_;  // by name
};

// How long before the reading began a file must have changed last for its figures to be kept.
inline constexpr std::int64_t cache_unsicher_ns = 2'000'000'000;

// The cache file for a protocol folder (its real path), or none when the user has no cache
// folder or it lies inside the data folder `datenordner` (a real path too).
[[nodiscard]] std::optional<std::filesystem::path> cache_datei(const std::filesystem::path& wurzel,
                                                               const std::filesystem::path& datenordner);

// klasse_lesen with the cache: reads it, uses it, and writes it anew when anything changed.
[[nodiscard]] klasse klasse_lesen_gemerkt(std::string_view datpfad, std::int64_t unsicher_ns = cache_unsicher_ns);
