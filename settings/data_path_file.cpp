/*
 * Reads the first line of the data-path file and hands it over only after open, read and close
 * have all succeeded.
 */
#include "settings/data_path_file.h"

#include "base/textfile.h"

io_result datenpfad_zeile_lesen(std::string& zeile)
{
    text_file file;
    if (io_result r = file.open_read(datenpfad_datei); !r.ok())
        return r;
    std::string line;
    if (io_result r = file.read_line(line); !r.ok())
        return r;
    if (io_result r = file.close(); !r.ok())
        return r;
    zeile = std::move(line);
    return {};
}
