#pragma once
// The class as the data folder holds it: one pupil per folder under TippNachProt, each with
// the protocol files the protocol dialog numbered 01.txt to 99.txt. Only reads: nothing in
// the data folder is created, changed or removed.
//
// Glossary: Klasse class · Schüler pupil · Eintrag entry of a pupil's folder · Nummer the
// file's number · Ordner folder.

#include <string>
#include <string_view>
#include <vector>

#include "overview/protocol_reader.h"

// Every entry of a pupil's folder: a protocol, or what keeps it from being one.
struct protokoll_eintrag {
    std::string datei;  // the file name, Windows-1252
    int nummer = 0;     // 1..99 for a protocol's name, else 0
    protokoll_lesung lesung;
};

struct schueler_ordner {
    std::string name;                          // the folder's name, Windows-1252
    std::vector<protokoll_eintrag> eintraege;  // protocols by number, then the other entries by name
};

struct klasse {
    std::string datpfad;
    bool ordner_fehlt = false;  // no TippNachProt folder in the data folder (yet)
    std::vector<schueler_ordner> schueler;
};

// The number of a protocol's file name, "01.txt" to "99.txt" (the extension in any case, as
// Windows would find it); 0 for any other name.
[[nodiscard]] int protokoll_nummer(std::string_view datei);

// Reads every pupil's folder under datpfad + "TippNachProt\". Pupils come in order of name.
[[nodiscard]] klasse klasse_lesen(std::string_view datpfad);

// The readable protocols of a pupil, in order of number.
[[nodiscard]] std::vector<const protokoll_werte*> lesbare_protokolle(const schueler_ordner& s);
