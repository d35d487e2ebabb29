#include "base/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "base/paths.h"

namespace {

bool folder_of_missing(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto parent = path.parent_path();
    return !parent.empty() && !std::filesystem::is_directory(parent, ec);
}

io_result failure(const std::filesystem::path& path)
{
    const int error_number = errno;
    return io_result_from_errno(error_number, error_number == ENOENT && folder_of_missing(path));
}

bool is_separator(unsigned char c) { return c <= ' '; }

// A NUL byte would silently cut the name short at the system call, so that a different file
// than the one named is touched; such a name is refused instead.
bool cut_short_by_nul(std::string_view windows_path) { return windows_path.find('\0') != std::string_view::npos; }

// The atomic rewrite replaces the entry by rename; through a symbolic link that would replace
// the link and leave its target stale. The link's target is rewritten instead.
std::filesystem::path resolved_target(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec))
        return path;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target;
}

constexpr std::string_view temporary_mark = ".zorbel~";
constexpr std::string_view new_file_stem = "neu";
constexpr std::size_t temporary_random = 6;  // the XXXXXX of mkstemp

mode_t current_umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool is_own_temporary(std::string_view name, std::string_view stem)
{
    if (name.size() != stem.size() + temporary_mark.size() + temporary_random)
        return false;
    if (name.substr(0, stem.size()) != stem || name.substr(stem.size(), temporary_mark.size()) != temporary_mark)
        return false;
    for (char c : name.substr(stem.size() + temporary_mark.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Removes the temporary files `stem`.zorbel~XXXXXX in the folder that a killed run left
// behind. One still being written is locked by its writer and stays.
void remove_leftovers(const std::filesystem::path& folder, std::string_view stem)
{
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec)
        return;
    for (const auto& entry : entries) {
        if (!is_own_temporary(entry.path().filename().native(), stem))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

// A new temporary file `stem`.zorbel~XXXXXX in the folder, locked for as long as it is open.
int make_temporary(const std::filesystem::path& folder, std::string_view stem, std::filesystem::path& name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = (folder / std::string(stem)).string();
        pattern += temporary_mark;
        pattern.append(temporary_random, 'X');
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Another run clearing leftovers may have taken it for one before the lock held.
        struct stat info {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            name = pattern;
            return fd;
        }
        ::close(fd);
        ::unlink(pattern.c_str());
    }
    errno = EEXIST;
    return -1;
}

void copy_extended_attributes(const std::filesystem::path& from, int to)
{
    const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
    for (ssize_t i = 0; i < got;) {
        const char* name = names.data() + i;
        i += static_cast<ssize_t>(std::strlen(name)) + 1;
        const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            continue;
        std::vector<char> value(static_cast<std::size_t>(length));
        const ssize_t read = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        if (read >= 0)
            (void)::fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0);
    }
}

// A file whose owner may not write it, or without any write permission bit, is read-only
// as on Windows: even an administrator's rewrite leaves it as it is.
bool read_only(const std::filesystem::path& path, const struct stat& info)
{
    return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

int open_regular_for_reading(std::string_view windows_path, std::filesystem::path& path)
{
    if (cut_short_by_nul(windows_path)) {
        errno = EINVAL;
        return -1;
    }
    path = native_path(windows_path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

}  // namespace

text_file::~text_file() { discard(); }

void text_file::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
    }
    temporary_.clear();
    written_.clear();
    exclusive_ = false;
    reading_ = false;
    content_.clear();
    position_ = 0;
}

io_result text_file::open_read(std::string_view windows_path)
{
    discard();
    if (cut_short_by_nul(windows_path))
        return {io_code::invalid_name};
    std::filesystem::path path;
    const int fd = open_regular_for_reading(windows_path, path);
    if (fd < 0)
        return errno == EACCES ? io_result{io_code::access_denied} : failure(path);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const io_result result = failure(path);
            ::close(fd);
            content_.clear();
            return result;
        }
        if (n == 0)
            break;
        content_.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    reading_ = true;
    position_ = 0;
    return {};
}

bool text_file::eof() const { return position_ >= content_.size(); }

io_result text_file::read_line(std::string& line)
{
    line.clear();
    if (eof())
        return {};
    const std::size_t end = content_.find('\n', position_);
    const std::size_t stop = end == std::string::npos ? content_.size() : end;
    std::size_t length = stop - position_;
    // CR LF and LF end a line. A CR elsewhere is part of the line, so a rewrite keeps it;
    // only a CR as the file's very last byte is taken for a line end cut short.
    if (length > 0 && content_[stop - 1] == '\r' && (end != std::string::npos || stop == content_.size()))
        --length;
    line.assign(content_, position_, length);
    position_ = end == std::string::npos ? content_.size() : end + 1;
    return {};
}

io_result text_file::read_int(std::int32_t& value)
{
    while (!eof() && is_separator(static_cast<unsigned char>(content_[position_])))
        ++position_;
    if (eof()) {
        value = 0;
        return {};
    }
    const std::size_t start = position_;
    while (!eof() && !is_separator(static_cast<unsigned char>(content_[position_])))
        ++position_;
    std::string_view token(content_.data() + start, position_ - start);
    if (token.size() > 1 && token[0] == '+')
        token.remove_prefix(1);
    std::int32_t parsed = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (ec != std::errc{} || end != token.data() + token.size())
        return {io_code::invalid_number};
    value = parsed;
    return {};
}

io_result text_file::create(std::string_view windows_path, create_mode mode)
{
    discard();
    existed_ = false;
    if (cut_short_by_nul(windows_path))
        return {io_code::invalid_name};
    target_ = native_path(windows_path);
    windows_path_ = windows_path;
    switch (mode) {
    case create_mode::replace:
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return fd_ < 0 ? failure(target_) : io_result{};
    case create_mode::exclusive: return create_exclusive();
    case create_mode::atomic: return create_atomic();
    }
    return {io_code::invalid_name};
}

io_result text_file::create_atomic()
{
    target_ = resolved_target(target_);
    struct stat old {};
    const bool replaces = ::stat(target_.c_str(), &old) == 0;
    if (replaces && S_ISDIR(old.st_mode))
        return io_result_from_errno(EISDIR);
    // The folder must accept the final name as well; a read-only target is refused just as
    // an in-place rewrite would refuse it.
    if (replaces && read_only(target_, old))
        return {io_code::access_denied};
    const auto folder = target_.parent_path();
    const std::string stem = target_.filename().string();
    remove_leftovers(folder, stem);
    int fd = make_temporary(folder, stem, temporary_);
    if (fd >= 0) {
        bool kept = true;
        if (replaces) {
            kept = ::fchmod(fd, old.st_mode & 07777) == 0;
            struct stat made {};
            if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
                kept = kept && ::fchown(fd, old.st_uid, old.st_gid) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0;
            if (kept)
                copy_extended_attributes(target_, fd);
        } else {
            ::fchmod(fd, 0666 & ~current_umask());
        }
        if (kept) {
            fd_ = fd;
            return {};
        }
        // The new file could not take the old one's owner: rewrite the old file in place
        // rather than hand it to someone else.
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        fd = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else if (const int refused = errno; refused == EACCES || refused == EPERM) {
        // A folder that takes no new entries but holds a writable file: rewrite in place,
        // as the program always could there, rather than refuse.
        if (replaces)
            fd = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        else
            errno = refused;
    }
    if (fd < 0)
        return failure(target_);
    fd_ = fd;
    return {};
}

io_result text_file::create_exclusive()
{
    struct stat info {};
    if (::lstat(target_.c_str(), &info) == 0) {
        existed_ = true;
        return io_result_from_errno(EEXIST);
    }
    const auto folder = target_.parent_path();
    remove_leftovers(folder, new_file_stem);
    const int fd = make_temporary(folder, new_file_stem, temporary_);
    if (fd < 0)
        return failure(target_);
    ::fchmod(fd, 0666 & ~current_umask());
    fd_ = fd;
    exclusive_ = true;
    return {};
}

// Gives the complete temporary file its name in one step that never replaces an entry.
io_result text_file::publish()
{
    // Taken meanwhile in another letter case: the name now leads to that entry.
    if (native_path(windows_path_) != target_) {
        existed_ = true;
        return io_result_from_errno(EEXIST);
    }
    if (::link(temporary_.c_str(), target_.c_str()) == 0)
        return {};
    int refused = errno;
    if (refused == EPERM || refused == EOPNOTSUPP || refused == ENOSYS || refused == EMLINK) {
        // File systems without links (FAT, some network shares) may still rename without
        // replacing; the temporary file is gone then.
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        refused = errno;
        if (refused == EINVAL || refused == ENOSYS || refused == EOPNOTSUPP) {
            // Neither step exists here: create the name exclusively and write it there.
            const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                refused = errno;
            else {
                std::size_t done = 0;
                while (done < written_.size()) {
                    const ssize_t n = ::write(fd, written_.data() + done, written_.size() - done);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0) {
                        const io_result result = failure(target_);
                        ::close(fd);
                        return result;
                    }
                    done += static_cast<std::size_t>(n);
                }
                if (::close(fd) != 0)
                    return failure(target_);
                return {};
            }
        }
    }
    if (refused == EEXIST)
        existed_ = true;
    return io_result_from_errno(refused);
}

io_result text_file::write_line(std::string_view line)
{
    if (fd_ < 0)
        return {io_code::other_base + EBADF};
    std::string bytes(line);
    bytes += "\r\n";
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failure(target_);
        }
        done += static_cast<std::size_t>(n);
    }
    if (exclusive_)
        written_ += bytes;
    return {};
}

io_result text_file::close()
{
    if (reading_) {
        discard();
        return {};
    }
    if (fd_ < 0)
        return {};
    io_result result;
    if (!temporary_.empty() && ::fsync(fd_) != 0)
        result = failure(target_);
    if (exclusive_ && result.ok())
        result = publish();
    else if (!temporary_.empty() && result.ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        result = failure(target_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());  // after a link or a failure; a renamed one is gone
    // Closed last: the lock keeps the temporary file from being cleared away as a leftover.
    if (::close(fd_) != 0 && result.ok())
        result = failure(target_);
    fd_ = -1;
    temporary_.clear();
    written_.clear();
    exclusive_ = false;
    return result;
}

bool can_open(std::string_view windows_path)
{
    std::filesystem::path path;
    const int fd = open_regular_for_reading(windows_path, path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

io_result read_small_file(int folder_fd, const std::string& name, std::size_t limit, std::string& bytes,
                          bool& too_large, std::optional<struct stat>& status)
{
    too_large = false;
    status.reset();
    bytes.clear();
    const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return io_result_from_errno(errno);
    // A plain file is read up to the size it had when its status was taken, which saves the
    // read that would only find its end (on a network share each read is a round trip).
    // Anything else is read until it says it has ended.
    struct stat info {};
    std::size_t room = limit + 1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        status = info;
        room = std::min(room, static_cast<std::size_t>(info.st_size));
    }
    bytes.resize(room);
    std::size_t read = 0;
    while (read < room) {
        const ssize_t n = ::read(fd, bytes.data() + read, room - read);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const io_result result = io_result_from_errno(errno);
            ::close(fd);
            bytes.clear();
            status.reset();
            return result;
        }
        if (n == 0)
            break;
        read += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(read);
    if (read > limit || (status && static_cast<std::size_t>(status->st_size) > limit)) {
        too_large = true;
        bytes.clear();
    }
    return {};
}

bool entry_exists(std::string_view windows_path)
{
    if (cut_short_by_nul(windows_path))
        return false;
    struct stat info {};
    return ::lstat(native_path(windows_path).c_str(), &info) == 0;
}

io_result create_folders(std::string_view windows_path)
{
    if (cut_short_by_nul(windows_path))
        return {io_code::invalid_name};
    const auto path = native_path(windows_path);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec && !std::filesystem::is_directory(path)) {
        // A file in the way of the folder: the name cannot be a folder.
        if (ec == std::errc::file_exists || ec == std::errc::not_a_directory)
            return {io_code::invalid_name};
        return io_result_from_errno(ec.value());
    }
    return {};
}
