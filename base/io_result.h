#pragma once
// The outcome of one file or printer step. Every step is tested on its own; a failed step
// ends the user action, and the window shows the failure's German text in the standard
// error box.

#include <string>

namespace io_code {
inline constexpr int ok = 0;
inline constexpr int file_not_found = 2;
inline constexpr int invalid_name = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int read_past_end = 100;
inline constexpr int disk_full = 101;
inline constexpr int invalid_number = 106;
inline constexpr int no_default_printer = 1;
// A page the print service did not take: the queue refuses jobs, the service cannot be
// reached or broke off, it did not answer in time (while asked about the printer, or while
// the job went over, when the page may still come out later), or it turned the job down.
inline constexpr int printer_not_accepting = 2001;
inline constexpr int printer_unreachable = 2002;
inline constexpr int printer_not_answering = 2003;
inline constexpr int printer_not_answering_during_job = 2004;
inline constexpr int printer_refused = 2005;
// Any other failure of the operating system: this base plus its errno, so the number shown
// in "E/A-Fehler %d" is stable and never collides with the codes above.
inline constexpr int other_base = 1000;
}  // namespace io_code

struct [[nodiscard]] io_result {
    int code = io_code::ok;
    bool ok() const { return code == io_code::ok; }
    friend bool operator==(io_result, io_result) = default;
};

// The error from an errno value of a failed call, as the table of failures knows it.
// `folder_missing`: the entry is missing because its folder is, which the table calls an invalid name.
io_result io_result_from_errno(int error_number, bool folder_missing = false);

// The text of the standard error box, Windows-1252: the failure's German text and a full stop.
[[nodiscard]] std::string error_text(io_result result);
