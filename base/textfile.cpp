#include "base/textfile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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
bool cut_short_by_nul(std::string_view windows_path)
{
    return windows_path.find('\0') != std::string_view::npos;
}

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
    reading_ = false;
    content_.clear();
    position_ = 0;
}

io_result text_file::open_read(std::string_view windows_path)
{
    discard();
    if (cut_short_by_nul(windows_path))
        return {io_code::invalid_name};
    const auto path = native_path(windows_path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(path);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return {io_code::access_denied};
    }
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
    int fd = -1;
    switch (mode) {
    case create_mode::replace:
        fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        break;
    case create_mode::exclusive:
        fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            existed_ = true;
        break;
    case create_mode::atomic: {
        target_ = resolved_target(target_);
        // The folder must accept the final name as well; a read-only target is refused
        // just as an in-place rewrite would refuse it.
        if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0)
            return failure(target_);
        if (struct stat info {}; ::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return io_result_from_errno(EISDIR);
        std::string pattern = target_.string() + ".XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            temporary_ = pattern;
            struct stat info {};
            if (::stat(target_.c_str(), &info) == 0)
                ::fchmod(fd, info.st_mode & 07777);
            else
                ::fchmod(fd, 0666 & ~[] { const mode_t m = ::umask(0); ::umask(m); return m; }());
        } else if (const int refused = errno; refused == EACCES || refused == EPERM) {
            // A folder that takes no new entries but holds a writable file: rewrite in place,
            // as the program always could there, rather than refuse.
            if (::access(target_.c_str(), W_OK) == 0)
                fd = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            else
                errno = refused;
        }
        break;
    }
    }
    if (fd < 0)
        return failure(target_);
    fd_ = fd;
    return {};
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
    if (::close(fd_) != 0 && result.ok())
        result = failure(target_);
    fd_ = -1;
    if (!temporary_.empty()) {
        if (result.ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
            result = failure(target_);
        if (!result.ok())
            ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    return result;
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
