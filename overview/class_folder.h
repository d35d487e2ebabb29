#pragma once
// The class as the data folder holds it: one pupil per folder under TippNachProt, each with
// the protocol files the protocol dialog numbered 01.txt to 99.txt. Only reads: nothing in
// the data folder is created, changed or removed.
//
// Glossary: Klasse class · Schüler pupil · Eintrag entry of a pupil's folder · Nummer the
// file's number · Ordner folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "overview/protocol_reader.h"

class gemerkte_zahlen;

// What the file system says of a file at the moment it was read: any change of its content
// changes its status time, a file put in its place has another inode.
struct datei_kennung {
    std::uint64_t geraet = 0, inode = 0, groesse = 0;
    std::int64_t geaendert_ns = 0, status_ns = 0;  // modification and status change, ns since 1970
    bool operator==(const datei_kennung&) const = default;
};

// Every entry of a pupil's folder: a protocol, or what keeps it from being one.
struct protokoll_eintrag {
    std::string datei;  // the file name, Windows-1252
    int nummer = 0;     // 1..99 for a protocol's name, else 0
    protokoll_lesung lesung;
    std::optional<datei_kennung> kennung;  // for a file whose bytes were judged
    bool aus_merkdatei = false;            // the figures came from the cache, the file was not opened
};

struct schueler_ordner {
    std::string name;    // the folder's name, Windows-1252
    std::string ordner;  // the folder's name on disk
    // The protocols by their stored date, the oldest first (the same date, and a date that
    // cannot be read, by number), then the damaged protocol files by number, then the other
    // entries by name. The program fills gaps in
    // the numbering, so the highest number need not be the newest protocol.
    std::vector<protokoll_eintrag> eintraege;
};

struct klasse {
    std::string datpfad;
    bool ordner_fehlt = false;       // no TippNachProt folder in the data folder (yet)
    bool datenordner_fehlt = false;  // the data folder itself cannot be found (a drive
                                     // unplugged, a path mistyped); ordner_fehlt too
    std::vector<schueler_ordner> schueler;
};

// The number of a protocol's file name, "01.txt" to "99.txt" (the extension in any case, as
// Windows would find it); 0 for any other name.
[[nodiscard]] int protokoll_nummer(std::string_view datei);

// Reads every pupil's folder under datpfad + "TippNachProt\". Pupils come in order of name.
// The figures only: the exercise lines stay empty. A file the cache knows in its present
// state is not opened at all.
[[nodiscard]] klasse klasse_lesen(std::string_view datpfad, const gemerkte_zahlen* cache = nullptr);

// One pupil's folder read again in full, exercise lines included, for the pupil's page.
[[nodiscard]] schueler_ordner schueler_ganz_lesen(std::string_view datpfad, const schueler_ordner& schueler);

// The folder the pupils' folders are in, as a native path.
[[nodiscard]] std::string protokollordner(std::string_view datpfad);

// Whether protocol `a` comes before `b`: by stored date, then by number.
[[nodiscard]] bool protokoll_vor(const protokoll_eintrag& a, const protokoll_eintrag& b);

// The readable protocols of a pupil, oldest first, as the entries hold them (in the order of
// protokoll_vor, in which the folder was read).
[[nodiscard]] std::vector<const protokoll_eintrag*> lesbare_eintraege(const schueler_ordner& s);
// The same, their figures only.
[[nodiscard]] std::vector<const protokoll_werte*> lesbare_protokolle(const schueler_ordner& s);
