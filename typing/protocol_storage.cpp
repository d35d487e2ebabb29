#include "typing/protocol_storage.h"

#include <cstdio>

#include "app/shared_state.h"
#include "base/textfile.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"

namespace {

constexpr int ordnername_laenge = 10;

}  // namespace

bool namenszeichen(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b == 13 || b == ' ' || b == '-' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')
           || b == 0xE4 || b == 0xF6 || b == 0xFC;
}

std::string nur_namenszeichen(std::string_view text)
{
    std::string name;
    for (char c : text)
        if (c != '\r' && namenszeichen(c))
            name += c;
    return name;
}

std::string ordnername(std::string_view name)
{
    // The dialog lets only name characters into the name; filtering once more here keeps
    // the folder inside "TippNachProt" whoever calls this.
    std::string ordner = nur_namenszeichen(name.substr(0, ordnername_laenge));
    // Windows drops blanks and dots at the end of a name, and FAT refuses such a name: "Jan
    // Peter Meier" files under "Jan Peter" on every file system, so a pupil's protocols land
    // in the same folder on the school server, on a stick and on this disk.
    while (!ordner.empty() && (ordner.back() == ' ' || ordner.back() == '.'))
        ordner.pop_back();
    return ordner;
}

std::string protokoll_ordner(std::string_view datpfad, std::string_view name)
{
    return std::string(datpfad) + std::string(protokoll_ordner_name) + ordnername(name) + "\\";
}

std::string protokoll_datei(std::string_view ordner, int nummer)
{
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", nummer);
    return std::string(ordner) + nn + ".txt";
}

int dateinummer_suchen(std::string_view ordner, int ab)
{
    int n = ab;
    // An empty file that a crash left between claiming its number and filling it is no
    // protocol: its number is taken again.
    while (n <= letzte_dateinummer && entry_exists(protokoll_datei(ordner, n))
           && !abandoned_new_file(protokoll_datei(ordner, n)))
        ++n;
    return n <= letzte_dateinummer ? n : ordner_voll;
}

ablage protokoll_speichern(shared_state& state, int nummer)
{
    for (;;) {
        if (nummer > letzte_dateinummer)
            return {ablage::ausgang::ordner_voll, {}};
        state.protdatei = protokoll_datei(state.protordner, nummer);
        protokoll_pfad(state, state.protdatei);
        // The file gets its number only once it is complete, so a number never names a
        // protocol cut short; line 35 names the file, so each number is written anew.
        text_file datei;
        if (const io_result angelegt = datei.create(state.protdatei, text_file::create_mode::exclusive);
            !angelegt.ok()) {
            if (!datei.last_create_found_existing())
                return {ablage::ausgang::nicht_angelegt, angelegt};
        } else {
            for (int i = 1; i <= protokoll_zeilen; ++i)
                if (const io_result r = datei.write_line(state.protokoll[i].str()); !r.ok())
                    return {ablage::ausgang::schreibfehler, r};
            const io_result r = datei.close();
            if (r.ok())
                return {};
            if (!datei.last_create_found_existing())
                return {ablage::ausgang::schreibfehler, r};
        }
        nummer = dateinummer_suchen(state.protordner, nummer + 1);
    }
}
