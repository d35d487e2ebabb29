#include "app/data_folder.h"

#include <string>

#include "app/shared_state.h"
#include "base/textfile.h"
#include "settings/settings_file.h"

io_result datpfad_lesen(shared_state& state) { return datenpfad_zeile_lesen(state.datpfad); }

bool erster_start(const shared_state& state) { return state.datpfad == erststart_marke; }

io_result datenordner_einrichten(shared_state& state, std::string_view eingabe)
{
    state.datpfad = eingabe;
    if (state.datpfad.empty() || state.datpfad.back() != '\\')
        state.datpfad += '\\';

    {
        // Written aside and renamed, so a failed write leaves the first-run mark in place.
        text_file file;
        if (io_result r = file.create(datenpfad_datei, text_file::create_mode::atomic); !r.ok())
            return r;
        if (io_result r = file.write_line(state.datpfad); !r.ok())
            return r;
        if (io_result r = file.close(); !r.ok())
            return r;
    }

    // Reported at once: the copy below would fail too, but only with "invalid name",
    // where this step knows the real cause.
    if (io_result r = create_folders(state.datpfad); !r.ok())
        return r;

    return einstellungen_kopieren(state, einstellungsdatei_name, einstellungsdatei(state));
}
