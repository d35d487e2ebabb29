#pragma once
// The text file channel: every file of the program is read and written through it.
// Lines are Windows-1252 bytes; a written line ends in CR LF, a line read may end in
// CR LF or LF alone, and a last line without a line end is a line too. Every step returns
// its own result, so the caller can end its action at the first failure.
//
// One object is one open file. An operation opens, reads or writes the whole file and
// closes it before it returns, so at most one file is open at any time.
//
// Every name is looked up as Windows would, ignoring letter case (see native_path).
// Temporary files are named "<name>.zorbel~XXXXXX" (a rewrite of <name>) and
// "neu.zorbel~XXXXXX" (a new file), and held locked while in use. A program killed while
// writing leaves one behind; the next rewrite of the same file, or the next new file in the
// same folder, removes such leftovers once they are minutes old by the folder's clock and not
// locked on this PC, and nothing else. (On a share other PCs do not see the lock; there the
// age alone tells, since a temporary file is written within a moment.)
//
// The steps keep the order that SMB servers and Windows demand: write, write down (fsync),
// close, and only then rename or delete; the published file is written down once more after
// its rename, which a FAT stick needs to survive a power cut.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "base/io_result.h"

class text_file {
public:
    enum class create_mode {
        replace,  // create anew; an existing file is emptied
        // Written to a temporary file beside it, which replaces the old file on close. The
        // new file keeps the old one's owner, group, permission bits and extended attributes
        // (where the file system offers them). Where the new file could not take the old one's
        // owner, or the share refuses to rename over the old file, the old file is rewritten
        // in place instead, whole, and every failure of that is reported.
        // A file without write permission is read-only, for root too, and is refused.
        atomic,
        // Never replaces: fails at once when the name is taken, else written to a temporary
        // file in the same folder and published under the name on close, in one step that
        // fails when the name was taken meanwhile (last_create_found_existing either way).
        // So the name shows a whole file or none. Where the file system has neither links
        // nor a rename that never replaces (SMB shares), the name is reserved by a folder
        // "<name>.zorbel~", claimed by creating it empty and exclusively, and the whole file
        // is written into the claim in one write.
        // An empty file under the name that is older than a minute is such a claim abandoned
        // by a crash: it does not count as taken.
        exclusive,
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

    // Closes the file. For create_mode::atomic this is where the new file replaces the old,
    // for create_mode::exclusive where it gets its name.
    io_result close();

    // For exclusive creation: the errno-free answer that the name was taken.
    [[nodiscard]] bool last_create_found_existing() const { return existed_; }

private:
    void discard();
    io_result create_atomic();
    io_result create_exclusive();
    io_result publish();
    io_result rewrite_in_place();
    io_result fill_claim(int claim);

    std::string content_;  // the whole file while reading
    std::size_t position_ = 0;
    bool reading_ = false;
    int fd_ = -1;  // while writing
    std::filesystem::path target_;
    std::string windows_path_;
    std::filesystem::path temporary_;
    std::string written_;   // the bytes written to a temporary file, for an in-place rewrite
    std::int64_t now_ = 0;  // the folder's clock when the temporary file was made, seconds
    bool exclusive_ = false;
    bool replaces_ = false;  // an atomic rewrite of an existing file
    bool in_place_ = false;  // an atomic rewrite that goes straight into the old file
    bool existed_ = false;
};

// For a reader of many small files, such as the protocol overview with three thousand
// protocols: the whole file `name` in a folder already open as `folder_fd`, found there by its
// own name rather than by its whole path again. At most `limit` bytes are taken: a larger file
// sets `too_large`, since it is no file of this program, and is not read into memory whole.
// `bytes` ends up holding the file; its capacity is kept from call to call. `status` is taken
// before the bytes, so that whatever changes the file afterwards changes its status time too;
// it is empty for anything but a plain file.
io_result read_small_file(int folder_fd, const std::string& name, std::size_t limit, std::string& bytes,
                          bool& too_large, std::optional<struct stat>& status);

// Whether the file can be opened for reading: it is opened and closed again at once, nothing
// is read. A folder cannot be opened as a file.
[[nodiscard]] bool can_open(std::string_view windows_path);

// Does an entry of this name exist, of any kind (file, hidden file, folder)?
[[nodiscard]] bool entry_exists(std::string_view windows_path);

// An empty file of this name older than a minute, left by a crash between claiming a new
// file's name and filling it (see create_mode::exclusive): its name may be taken again.
[[nodiscard]] bool abandoned_new_file(std::string_view windows_path);

// Creates the folder together with every missing parent. The outcome is returned; a caller
// that goes on regardless may ignore it, the next file step reports what is wrong.
io_result create_folders(std::string_view windows_path);
