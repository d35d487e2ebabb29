#include "base/textfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/file_calls.h"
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

// A temporary file is written within a moment; one untouched for this long was left by a
// program that was killed or a PC that was switched off. The age is the only sign that holds
// across PCs on a share, where one PC does not see another's locks.
constexpr std::int64_t leftover_age_seconds = 300;
// A protocol's number is claimed by an empty file only for the moment between the claim and
// the rename of the complete protocol over it; one still empty after this long was abandoned.
constexpr std::int64_t abandoned_claim_seconds = 60;

const file_calls& sys() { return active_file_calls(); }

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

// Whole seconds are enough: the ages compared are minutes.
std::int64_t seconds_of(const struct timespec& time) { return static_cast<std::int64_t>(time.tv_sec); }

// Closes a file and answers whether that worked; EINTR leaves the descriptor closed on Linux.
bool close_file(int fd) { return sys().close(fd) == 0 || errno == EINTR; }

// A share's server may hold a file that was just closed here a moment longer (the FUSE client
// closes it there only after close() returned) and refuses to rename or delete it meanwhile:
// such a refusal is tried again, for half a second at most.
template <class Step>
int unless_busy(Step step)
{
    for (int attempt = 0;; ++attempt) {
        const int result = step();
        if (result == 0 || (errno != EBUSY && errno != ETXTBSY) || attempt >= 20)
            return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// Replacing a file that is still open there (also one closed here a moment ago) is refused
// as access denied by SMB servers: that is tried again as well.
int rename_closed(const std::filesystem::path& from, const std::filesystem::path& to)
{
    int refused = 0;
    const int result = unless_busy([&] {
        const int tried = sys().rename(from.c_str(), to.c_str());
        refused = errno;
        if (tried != 0 && errno == EACCES)
            errno = EBUSY;
        return tried;
    });
    if (result != 0)
        errno = refused;
    return result;
}

int remove_closed(const std::filesystem::path& path)
{
    return unless_busy([&] { return sys().unlink(path.c_str()); });
}

// Removes the temporary files `stem`.zorbel~XXXXXX in the folder that a killed run left
// behind: untouched for minutes by the folder's own clock (`now`, the time the file system gave
// a file just made there), and not locked by a writer on this PC. Each one is closed again
// before it is deleted, since a share refuses to delete a file that is open.
void remove_leftovers(const std::filesystem::path& folder, std::string_view stem, std::int64_t now)
{
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec)
        return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().native();
        // A number's reservation (see reserve) left by a PC switched off after it filled
        // the file; an empty folder only.
        if (stem == new_file_stem && name.size() > temporary_mark.size() && name.ends_with(temporary_mark)) {
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) == 0 && S_ISDIR(info.st_mode)
                && seconds_of(info.st_mtim) <= now - leftover_age_seconds)
                (void)::rmdir(entry.path().c_str());
            continue;
        }
        if (!is_own_temporary(name, stem))
            continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)
            || seconds_of(info.st_mtim) > now - leftover_age_seconds)
            continue;
        const int fd = sys().open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const bool unused = sys().flock(fd, LOCK_EX | LOCK_NB) == 0;
        close_file(fd);
        if (unused)
            remove_closed(entry.path());
    }
}

std::string random_suffix()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Fresh from the kernel each time: a generator kept in the process would give a forked
    // copy, and every copy after it, the same names.
    unsigned char bytes[temporary_random] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                          ^ (static_cast<std::uint64_t>(::getpid()) << 32);
        std::mt19937_64 generator(seed);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(generator());
    }
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += letters[b % (sizeof letters - 1)];
    return suffix;
}

std::filesystem::path temporary_name(const std::filesystem::path& folder, std::string_view stem)
{
    std::string name(stem);
    name += temporary_mark;
    name += random_suffix();
    return folder / name;
}

// A new temporary file `stem`.zorbel~XXXXXX in the folder, locked for as long as it is open.
// `now` is its modification time: the folder's clock, which may differ from this PC's.
int make_temporary(const std::filesystem::path& folder, std::string_view stem, std::filesystem::path& name,
                   std::int64_t& now)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto candidate = temporary_name(folder, stem);
        const int fd = sys().open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat info {};
        if (sys().flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            name = candidate;
            now = seconds_of(info.st_mtim);
            return fd;
        }
        close_file(fd);
        remove_closed(candidate);
    }
    errno = EEXIST;
    return -1;
}

// File systems whose extended attributes are not worth asking for: those without any (FAT),
// and those where every call goes over the network or to a process (SMB, NFS, FUSE), where one
// such call was seen to block for seconds and to upset the share for seconds after.
bool offers_extended_attributes(const std::filesystem::path& path)
{
    switch (sys().file_system_type(path.c_str())) {
    case -1:
    case 0x65735546:  // FUSE (smbnetfs, sshfs, fusefat, ntfs-3g)
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x6969:      // NFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x6B414653:  // AFS
    case 0x564C:      // NCP
    case 0x4D44:      // FAT (vfat, msdos)
    case 0x2011BAB0:  // exFAT
    case 0x5346544E:  // NTFS
        return false;
    default: return true;
    }
}

// A courtesy: the rewrite keeps the old file's extended attributes where the file system
// offers them. Nothing here fails the rewrite, and the copy stops at the first failure or
// when the calls take longer than a rewrite should.
void copy_extended_attributes(const std::filesystem::path& from, int to)
{
    if (!offers_extended_attributes(from))
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    const ssize_t size = sys().llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0 || std::chrono::steady_clock::now() > deadline)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = sys().llistxattr(from.c_str(), names.data(), names.size());
    for (ssize_t i = 0; i < got && std::chrono::steady_clock::now() <= deadline;) {
        const char* name = names.data() + i;
        i += static_cast<ssize_t>(std::strlen(name)) + 1;
        const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            return;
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

bool write_all(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a file's new name durable. On a FAT stick without the `flush` option, a power cut
// after a rename left the folder entry pointing at clusters the table still called free;
// syncing the file after the rename, as well as before, writes both down. Elsewhere the
// file's data is already on disk and this costs little.
bool sync_published(const std::filesystem::path& path)
{
    const int fd = sys().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool synced = sys().fsync(fd) == 0;
    const int error_number = errno;
    const bool closed = close_file(fd);
    errno = synced ? errno : error_number;
    return synced && closed;
}

// An empty protocol file whose claim was abandoned (see abandoned_claim_seconds), judged by
// the folder's own clock `now`.
bool abandoned_claim(const std::filesystem::path& path, std::int64_t now)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0
           && seconds_of(info.st_mtim) <= now - abandoned_claim_seconds;
}

// Clears an abandoned claim so that its number can be taken again. It is first renamed to a
// name of this run's own, which only one of several PCs doing the same can manage, and deleted
// only if it is still the empty old file; anything else goes back.
bool clear_abandoned_claim(const std::filesystem::path& path, std::int64_t now)
{
    const auto aside = temporary_name(path.parent_path(), new_file_stem);
    if (rename_closed(path, aside) != 0)
        return false;
    if (abandoned_claim(aside, now))
        return remove_closed(aside) == 0;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        rename_closed(aside, path);
    return false;
}

// Reserves a new file's name by making the folder `reservation`. One left by a PC switched
// off, untouched for a minute, is removed and the name reserved again.
bool reserve(const std::filesystem::path& reservation, std::int64_t now)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::mkdir(reservation.c_str(), 0700) == 0)
            return true;
        struct stat info {};
        if (errno != EEXIST || attempt > 0 || ::lstat(reservation.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)
            || seconds_of(info.st_mtim) > now - abandoned_claim_seconds)
            break;
        (void)::rmdir(reservation.c_str());
    }
    if (errno == ENOTDIR || errno == EISDIR)
        errno = EEXIST;
    return false;
}

// The current time of the folder's file system: the modification time of a file made there
// and removed at once. -1 where no file can be made.
std::int64_t folder_clock(const std::filesystem::path& folder)
{
    std::filesystem::path probe;
    std::int64_t now = -1;
    const int fd = make_temporary(folder, new_file_stem, probe, now);
    if (fd < 0)
        return -1;
    close_file(fd);
    remove_closed(probe);
    return now;
}

// Errors of a rename over an existing file that mean the file system or the server does not
// allow it here, not that the disk failed: the file is then rewritten in place instead.
bool rename_refused(int error_number)
{
    return error_number == EBUSY || error_number == EACCES || error_number == EPERM || error_number == EEXIST
           || error_number == EINVAL || error_number == ENOSYS || error_number == EOPNOTSUPP || error_number == ETXTBSY;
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
        close_file(fd_);
        fd_ = -1;
        // Closed first: a share refuses to delete a file that is open.
        if (!temporary_.empty())
            remove_closed(temporary_);
    }
    temporary_.clear();
    written_.clear();
    exclusive_ = false;
    replaces_ = false;
    in_place_ = false;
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
    // One sign only: "+-4" is no number, though from_chars would take the "-4" left after the '+'.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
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
        fd_ = sys().open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
    replaces_ = ::stat(target_.c_str(), &old) == 0;
    if (replaces_ && S_ISDIR(old.st_mode))
        return io_result_from_errno(EISDIR);
    // The folder must accept the final name as well; a read-only target is refused just as
    // an in-place rewrite would refuse it.
    if (replaces_ && read_only(target_, old))
        return {io_code::access_denied};
    const auto folder = target_.parent_path();
    const std::string stem = target_.filename().string();
    int fd = make_temporary(folder, stem, temporary_, now_);
    if (fd >= 0) {
        remove_leftovers(folder, stem, now_);
        bool same_owner = true;
        if (replaces_) {
            struct stat made {};
            if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
                same_owner = sys().fchown(fd, old.st_uid, old.st_gid) == 0;
            // Where the file system has no modes of its own (FAT) this may be refused; the
            // new file then has the mode every file there has, which is no loss.
            (void)sys().fchmod(fd, old.st_mode & 07777);
            if (same_owner)
                copy_extended_attributes(target_, fd);
        } else {
            (void)sys().fchmod(fd, 0666 & ~current_umask());
        }
        if (same_owner) {
            fd_ = fd;
            return {};
        }
        // The new file could not take the old one's owner: rewrite the old file in place
        // rather than hand it to someone else.
        close_file(fd);
        remove_closed(temporary_);
        temporary_.clear();
        fd = sys().open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
    } else if (const int refused = errno; refused == EACCES || refused == EPERM) {
        // A folder that takes no new entries but holds a writable file: rewrite in place,
        // as the program always could there, rather than refuse.
        temporary_.clear();
        if (replaces_)
            fd = sys().open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
        else
            errno = refused;
    }
    if (fd < 0)
        return failure(target_);
    fd_ = fd;
    in_place_ = true;
    return {};
}

io_result text_file::create_exclusive()
{
    const auto folder = target_.parent_path();
    const int fd = make_temporary(folder, new_file_stem, temporary_, now_);
    if (fd < 0) {
        const io_result result = failure(target_);
        temporary_.clear();
        struct stat info {};
        existed_ = ::lstat(target_.c_str(), &info) == 0;
        return existed_ ? io_result_from_errno(EEXIST) : result;
    }
    fd_ = fd;
    exclusive_ = true;
    struct stat info {};
    if (::lstat(target_.c_str(), &info) == 0 && !abandoned_claim(target_, now_)) {
        discard();
        existed_ = true;
        return io_result_from_errno(EEXIST);
    }
    remove_leftovers(folder, new_file_stem, now_);
    (void)sys().fchmod(fd, 0666 & ~current_umask());
    return {};
}

// Gives the complete, closed temporary file its name in a step that never replaces a
// protocol: a hard link, else a rename that never replaces (FAT), else (SMB shares) the
// number is claimed by creating it exclusively, empty, and the temporary file is renamed over
// that claim. An empty file left by an abandoned claim is cleared and its number taken.
io_result text_file::publish()
{
    // Taken meanwhile in another letter case: the name now leads to that entry.
    if (native_path(windows_path_) != target_) {
        existed_ = true;
        return io_result_from_errno(EEXIST);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        int refused = 0;
        if (sys().link(temporary_.c_str(), target_.c_str()) == 0) {
            remove_closed(temporary_);
            temporary_.clear();
            return sync_published(target_) ? io_result{} : failure(target_);
        }
        refused = errno;
        if (refused == EPERM || refused == EOPNOTSUPP || refused == ENOSYS || refused == EMLINK) {
            if (sys().rename_noreplace(temporary_.c_str(), target_.c_str()) == 0) {
                temporary_.clear();
                return sync_published(target_) ? io_result{} : failure(target_);
            }
            refused = errno;
            if (refused == EINVAL || refused == ENOSYS || refused == EOPNOTSUPP) {
                // Two PCs creating the same name at once through smbnetfs may both succeed,
                // so the number is first reserved by a folder beside it, which the server
                // makes for one of them only.
                const std::filesystem::path reservation = target_.string() + std::string(temporary_mark);
                if (!reserve(reservation, now_))
                    refused = errno;
                else {
                    struct stat info {};
                    int claim = -1;
                    if (::lstat(target_.c_str(), &info) != 0 || abandoned_claim(target_, now_)) {
                        (void)::unlink(target_.c_str());
                        claim = sys().open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                           0666 & ~current_umask());
                    } else {
                        errno = EEXIST;
                    }
                    refused = errno;
                    const io_result filled = claim >= 0 ? fill_claim(claim) : io_result{};
                    (void)::rmdir(reservation.c_str());
                    if (claim >= 0)
                        return filled;
                }
            }
        }
        if (refused != EEXIST)
            return io_result_from_errno(refused);
        if (attempt > 0 || !abandoned_claim(target_, now_) || !clear_abandoned_claim(target_, now_))
            break;
    }
    existed_ = true;
    return io_result_from_errno(EEXIST);
}

io_result text_file::write_line(std::string_view line)
{
    if (fd_ < 0)
        return {io_code::other_base + EBADF};
    std::string bytes(line);
    bytes += "\r\n";
    if (!write_all(fd_, bytes))
        return failure(target_);
    if (!temporary_.empty())
        written_ += bytes;
    return {};
}

// The number is claimed by an empty file that only this run writes into: the whole protocol
// goes into it in one write, so a PC switched off leaves the claim empty (taken again once
// abandoned) or the protocol whole. No rename is used here: through libsmbclient (smbnetfs) a
// rename onto an existing name deletes that name first, which lost a protocol when two PCs
// stored for one pupil at once.
io_result text_file::fill_claim(int claim)
{
    io_result result;
    if (!write_all(claim, written_) || sys().fsync(claim) != 0)
        result = failure(target_);
    if (!close_file(claim) && result.ok())
        result = failure(target_);
    if (result.ok()) {
        remove_closed(temporary_);
        temporary_.clear();
        return result;
    }
    // Not filled whole: the number is given back.
    (void)::truncate(target_.c_str(), 0);
    remove_closed(target_);
    return result;
}

// Where a share does not let the new file replace the old one by rename, the old file is
// rewritten in place with the whole content, and every failure of that is reported.
io_result text_file::rewrite_in_place()
{
    const int fd = sys().open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
    if (fd < 0)
        return failure(target_);
    io_result result;
    if (!write_all(fd, written_) || sys().fsync(fd) != 0)
        result = failure(target_);
    if (!close_file(fd) && result.ok())
        result = failure(target_);
    return result;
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
    // Written down and closed before anything is renamed or deleted: SMB servers and Windows
    // refuse to rename or delete a file that is open.
    if ((!temporary_.empty() || in_place_) && sys().fsync(fd_) != 0)
        result = failure(target_);
    if (!close_file(fd_) && result.ok())
        result = failure(target_);
    fd_ = -1;
    if (result.ok() && exclusive_) {
        result = publish();
    } else if (result.ok() && !temporary_.empty()) {
        if (rename_closed(temporary_, target_) == 0) {
            temporary_.clear();
            if (!sync_published(target_))
                result = failure(target_);
        } else if (const int refused = errno; replaces_ && rename_refused(refused)) {
            remove_closed(temporary_);
            temporary_.clear();
            result = rewrite_in_place();
        } else {
            result = failure(target_);
        }
    }
    if (!temporary_.empty())
        remove_closed(temporary_);  // after a link or a failure; a renamed one is gone
    temporary_.clear();
    written_.clear();
    exclusive_ = false;
    replaces_ = false;
    in_place_ = false;
    return result;
}

bool abandoned_new_file(std::string_view windows_path)
{
    if (cut_short_by_nul(windows_path))
        return false;
    const auto path = native_path(windows_path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        return false;
    const std::int64_t now = folder_clock(path.parent_path());
    return now >= 0 && abandoned_claim(path, now);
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
    std::error_code probe;
    // Made by another PC at the same moment: a share's client may still answer from its
    // cache of names it did not find (smbnetfs keeps them three seconds).
    for (int wait = 0; ec == std::errc::file_exists && wait < 40 && !std::filesystem::is_directory(path, probe); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (ec && !std::filesystem::is_directory(path, probe)) {
        // A file in the way of the folder: the name cannot be a folder.
        if (ec == std::errc::file_exists || ec == std::errc::not_a_directory)
            return {io_code::invalid_name};
        return io_result_from_errno(ec.value());
    }
    return {};
}
