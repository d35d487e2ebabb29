/*
 * Maps errno values to the program's io_code, and io_code values to the German messages the error
 * box shows. Related errno values fall into one code.
 */
#include "base/io_result.h"

#include <cerrno>

io_result io_result_from_errno(int error_number, bool folder_missing)
{
    switch (error_number) {
    case 0: return {};
    // The caller tells whether the folder itself is missing: then the path counts as an invalid
    // name, otherwise the file is not found.
    case ENOENT: return {folder_missing ? io_code::invalid_name : io_code::file_not_found};
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP: return {io_code::invalid_name};
    case EMFILE:
    case ENFILE: return {io_code::too_many_open_files};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return {io_code::access_denied};
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return {io_code::disk_full};
    // Any other errno value keeps its number, offset by other_base, so it can still be read back.
    default: return {io_code::other_base + error_number};
    }
}

std::string error_text(io_result result)
{
    std::string text;
    switch (result.code) {
    case io_code::file_not_found: text = "Datei nicht gefunden"; break;
    case io_code::invalid_name: text = "Ung\xFCltiger Dateiname"; break;
    case io_code::too_many_open_files: text = "Zu viele ge\366ffnete Dateien"; break;
    case io_code::access_denied: text = "Dateizugriff verweigert"; break;
    case io_code::read_past_end: text = "Versuch hinter dem Dateiende zu lesen"; break;
    case io_code::disk_full: text = "Zu wenig Speicherplatz"; break;
    case io_code::invalid_number: text = "Ung\xFCltige numerische Eingabe"; break;
    case io_code::no_default_printer: text = "Zur Zeit ist kein Standarddrucker gew\xE4hlt"; break;
    case io_code::printer_not_accepting:
        text = "Die Seite wurde nicht gedruckt: Der Drucker nimmt zur Zeit keine Auftr\xE4ge an";
        break;
    case io_code::printer_unreachable: text = "Die Seite wurde nicht gedruckt: Der Drucker ist nicht erreichbar"; break;
    case io_code::printer_not_answering: text = "Die Seite wurde nicht gedruckt: Der Drucker antwortet nicht"; break;
    // The page may lie complete with the print service, which prints it once it wakes up.
    case io_code::printer_not_answering_during_job:
        text = "Der Drucker antwortet nicht. Ob die Seite noch gedruckt wird, ist unklar";
        break;
    case io_code::printer_refused:
        text = "Die Seite wurde nicht gedruckt: Der Drucker hat den Auftrag abgelehnt";
        break;
    // Every code without its own text, the offset errno values included, is shown as "E/A-Fehler"
    // with its number.
    default: text = "E/A-Fehler " + std::to_string(result.code); break;
    }
    // Every message ends in a full stop added here, so the texts above carry none.
    return text + ".";
}
