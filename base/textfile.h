#pragma once
// The text file channel: every file of the program is read and written through it.
// Lines are Windows-1252 bytes; a written line ends in CR LF, a line read may end in
// CR LF or LF alone, and a last line without a line end is a line too. Every step returns
// its own result, so the caller can end its action at the first failure.
//
// One object is one open file. An operation opens, reads or writes the whole file and
// closes it before it returns, so at most one file is open at any time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/io_result.h"

class text_file {
public:
    enum class create_mode {
        replace,      // create anew; an existing file is emptied
        atomic,       // write a temporary file beside it and rename it over the old one on close
        exclusive,    // never replaces: fails when the name is taken (last_create_found_existing)
    };

    text_file() = default;
    text_file(const text_file&) = delete;
    text_file& operator=(const text_file&) = delete;
    ~text_file();

    // Opens the file at a Windows-form path for reading.
    io_result open_read(std::string_view windows_path);
    // True once every byte has been read.
    [[nodiscard]] bool eof() const;
    // Reads the next line whole, without its line end; at the end of the file an empty line.
    io_result read_line(std::string& line);
    // Reads one blank-separated decimal integer: blanks and control characters (line ends
    // too) are skipped, the token runs to the next blank or control character. At the end
    // of the file the value is 0 and no error. A token that is no 32-bit decimal integer
    // gives io_code::invalid_number.
    io_result read_int(std::int32_t& value);

    // Creates the file at a Windows-form path for writing.
    io_result create(std::string_view windows_path, create_mode mode = create_mode::replace);
    // Writes the bytes and CR LF.
    io_result write_line(std::string_view line);

    // Closes the file. For create_mode::atomic this is where the new file replaces the old.
    io_result close();

    // For exclusive creation: the errno-free answer that the name was taken.
    [[nodiscard]] bool last_create_found_existing() const { return existed_; }

private:
    void discard();

    std::string content_;       // the whole file while reading
    std::size_t position_ = 0;
    bool reading_ = false;
    int fd_ = -1;               // while writing
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool existed_ = false;
};

// Does an entry of this name exist, of any kind (file, hidden file, folder)?
[[nodiscard]] bool entry_exists(std::string_view windows_path);

// Creates the folder together with every missing parent. The outcome is returned; a caller
// that goes on regardless may ignore it, the next file step reports what is wrong.
io_result create_folders(std::string_view windows_path);
