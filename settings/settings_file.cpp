/*
 * Reads the settings file whole into the shared buffer, then reads a section's integers by opening
 * the file again and skipping to the line after the marker. Writing rebuilds the file from that
 * buffer with one value line replaced. abschnitt_lesen has to come before abschnitt_schreiben: the
 * write relies on markenzeile and the buffered lines, and it refuses while puffer_fehler holds the
 * read's failure. einstellungen_kopieren clears and refills the same buffer, so it discards what
 * an earlier read left there.
 */
#include "settings/settings_file.h"

#include "app/shared_state.h"
#include "base/textfile.h"

namespace {

void puffer_leeren(shared_state& state)
{
    // Entries of zeilen stay in place but fall outside zeilenzahl; clearing puffer_fehler lets
    // each new read or copy start without an old failure.
    state.zeilenzahl = 0;
    state.markenzeile = 0;
    state.weitere_zeilen.clear();
    state.puffer_fehler = {};
}

// Reads the open file to its end into the buffer. An empty marker marks no line.
io_result puffer_fuellen(shared_state& state, text_file& file, std::string_view marker)
{
    std::string line;
    int nummer = 0;
    while (!file.eof()) {
        if (io_result r = file.read_line(line); !r.ok())
            return r;
        ++nummer;
        if (nummer <= einstellungszeilen_max) {
            state.zeilen[nummer] = line;
            state.zeilenzahl = nummer;
        } else {
            state.weitere_zeilen.push_back(line);
        }
        // A later match overwrites an earlier one, so the last marker line is the one that counts.
        if (!marker.empty() && line == marker)
            state.markenzeile = nummer;
    }
    return {};
}

io_result datei_in_puffer(shared_state& state, std::string_view path, std::string_view marker)
{
    text_file file;
    if (io_result r = file.open_read(path); !r.ok())
        return r;
    if (io_result r = puffer_fuellen(state, file, marker); !r.ok())
        return r;
    return file.close();
}

io_result zeilen_schreiben(text_file& file, const shared_state& state, int von, int bis)
{
    for (int i = von; i <= bis; ++i)
        if (io_result r = file.write_line(puffer_zeile(state, i)); !r.ok())
            return r;
    return {};
}

std::string werte_zeile(std::span<const std::int32_t> values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += std::to_string(values[i]);
    }
    return line;
}

}  // namespace

std::string einstellungsdatei(const shared_state& state) { return state.datpfad + std::string(einstellungsdatei_name); }

const std::string& puffer_zeile(const shared_state& state, int i)
{
    if (i <= einstellungszeilen_max)
        return state.zeilen[static_cast<std::size_t>(i)];
    return state.weitere_zeilen[static_cast<std::size_t>(i - einstellungszeilen_max - 1)];
}

int puffer_zeilenzahl(const shared_state& state)
{
    return state.zeilenzahl + static_cast<int>(state.weitere_zeilen.size());
}

abschnitt_gelesen abschnitt_lesen(shared_state& state, std::string_view marker, std::span<std::int32_t* const> fields)
{
    puffer_leeren(state);
    const std::string path = einstellungsdatei(state);
    // A module without a settings file starts with the values it has.
    if (!can_open(path))
        return {};
    if (io_result r = datei_in_puffer(state, path, marker); !r.ok()) {
        puffer_leeren(state);
        // The buffer is emptied and the failure kept, so a later abschnitt_schreiben returns this
        // failure instead of writing out a partial file.
        state.puffer_fehler = r;
        return {true, r};
    }

    text_file file;
    if (io_result r = file.open_read(path); !r.ok())
        return {true, r};
    std::string skipped;
    for (int i = 0; i < state.markenzeile; ++i)
        if (io_result r = file.read_line(skipped); !r.ok())
            return {true, r};
    for (std::int32_t* field : fields)
        if (io_result r = file.read_int(*field); !r.ok())
            return {true, r};
    return {true, file.close()};
}

io_result abschnitt_schreiben(shared_state& state, std::span<const std::int32_t> values)
{
    if (!state.puffer_fehler.ok())
        return state.puffer_fehler;
    text_file file;
    if (io_result r = file.create(einstellungsdatei(state), text_file::create_mode::atomic); !r.ok())
        return r;
    if (io_result r = zeilen_schreiben(file, state, 1, state.markenzeile); !r.ok())
        return r;
    if (io_result r = file.write_line(werte_zeile(values)); !r.ok())
        return r;
    if (io_result r = zeilen_schreiben(file, state, state.markenzeile + 2, puffer_zeilenzahl(state)); !r.ok())
        return r;
    return file.close();
}

io_result einstellungen_kopieren(shared_state& state, std::string_view from, std::string_view to)
{
    puffer_leeren(state);
    // An empty marker leaves markenzeile at 0, because copying looks for no section.
    if (io_result r = datei_in_puffer(state, from, {}); !r.ok())
        return r;
    text_file file;
    if (io_result r = file.create(to, text_file::create_mode::atomic); !r.ok())
        return r;
    if (io_result r = zeilen_schreiben(file, state, 1, puffer_zeilenzahl(state)); !r.ok())
        return r;
    return file.close();
}
