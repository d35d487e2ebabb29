#pragma once
// Faults of the file system for tests that run as root, who ignores permission bits: a
// private mount namespace with small or read-only tmpfs mounts, the immutable flag, and a
// limit on the size of the files the process writes. And, for any user, a stand-in for the
// file systems of a school server's share and a USB stick (faulty_file_system).
// Each helper answers whether it could set the fault up, so a test can skip when not.

#include <QDir>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <ctime>
#include <sys/stat.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/file_calls.h"

// Call first in main(), while the process has one thread: later mounts vanish with it.
inline bool enter_private_mounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Mounts a fresh tmpfs over the folder, e.g. with "size=8k" (a nearly full disk) or "ro".
inline bool mount_tmpfs(const QString& folder, const char* options)
{
    const QByteArray path = folder.toLocal8Bit();
    unsigned long flags = 0;
    QByteArray data(options);
    if (data == "ro") {
        flags = MS_RDONLY;
        data.clear();
    }
    return ::mount("tmpfs", path.constData(), "tmpfs", flags, data.isEmpty() ? nullptr : data.constData()) == 0;
}

inline void unmount(const QString& folder) { ::umount2(folder.toLocal8Bit().constData(), MNT_DETACH); }

// Sets or clears the immutable flag of a file or folder: not even root may change it then.
inline bool set_immutable(const QString& entry, bool on)
{
    const int fd = ::open(entry.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Holds an entry immutable for its lifetime.
class immutable_entry {
public:
    explicit immutable_entry(QString entry) : entry_(std::move(entry)), held_(set_immutable(entry_, true)) {}
    ~immutable_entry()
    {
        if (held_)
            set_immutable(entry_, false);
    }
    immutable_entry(const immutable_entry&) = delete;
    immutable_entry& operator=(const immutable_entry&) = delete;
    bool held() const { return held_; }

private:
    QString entry_;
    bool held_;
};

// While it lives, no file of this process may grow beyond `bytes`; a write past the limit
// fails with EFBIG instead of killing the process.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~file_size_limit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = SIG_DFL;
    bool active_ = false;
};

// Sets the modification time of the folder's entries (files and folders) that match the name
// filter (e.g. "*.zorbel~*") `seconds` into the past, as if a killed run had left them that
// long ago.
inline bool age_entries(const QString& folder, const QString& name_filter, int seconds)
{
    bool all = true;
    const QStringList names = QDir(folder).entryList({name_filter}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        timespec times[2]{};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        all = ::utimensat(AT_FDCWD, QFile::encodeName(folder + "/" + name).constData(), times, AT_SYMLINK_NOFOLLOW) == 0
              && all;
    }
    return all;
}

// A stand-in for the file systems a data folder may live on, put between the text file
// channel and the system while it lives (base/file_calls.h). The files are real, on the
// test's own disk; only the answers of the calls follow the file system named, as found on
// a Samba share mounted with smbnetfs and on a FAT stick.
struct file_system_behaviour {
    const char* name = "local disk";
    bool links = true;                 // else link(2) gives EPERM
    bool noreplace_rename = true;      // else renameat2(RENAME_NOREPLACE) gives EINVAL
    bool rename_over = true;           // else a rename onto an existing file gives EEXIST
    bool busy_while_open = false;      // rename(2) and unlink(2) of an open file give EBUSY
    bool locks_seen = true;            // else every lock is granted (another PC's is not seen)
    bool slow_failing_xattr = false;   // llistxattr blocks, then fails with EIO
    bool modes_refused = false;        // fchmod gives EPERM (FAT, umask=0000, another user)
    long type = 0xEF53;                // statfs f_type: ext4
};

inline const file_system_behaviour local_disk{};
inline const file_system_behaviour smb_share{"SMB share", false, false, true, true, false, true, false, 0x65735546};
inline const file_system_behaviour smb_share_without_rename_over{
    "SMB share without rename over a file", false, false, false, true, false, true, false, 0x65735546};
inline const file_system_behaviour fat_stick{"FAT stick", false, true, true, false, true, false, false, 0x4D44};
inline const file_system_behaviour fat_stick_of_another_user{
    "FAT stick, umask=0000, another user", false, true, true, false, true, false, true, 0x4D44};

class faulty_file_system {
public:
    explicit faulty_file_system(const file_system_behaviour& behaviour)
    {
        state() = {};
        state().behaviour = behaviour;
        set_file_calls(&table);
    }
    ~faulty_file_system() { set_file_calls(nullptr); }
    faulty_file_system(const faulty_file_system&) = delete;
    faulty_file_system& operator=(const faulty_file_system&) = delete;

    // The steps as they happened: "close kvt.ina.zorbel~Ab12cd", "rename a -> b", "fsync b".
    static const QStringList& steps() { return state().steps; }
    // Calls refused because the file was open (a share would have failed the step there).
    static int busy_refusals() { return state().busy; }
    static int xattr_calls() { return state().xattr_calls; }

private:
    struct record {
        file_system_behaviour behaviour;
        std::map<int, std::string> open_files;  // descriptor -> absolute path
        QStringList steps;
        int busy = 0;
        int xattr_calls = 0;
    };
    static record& state()
    {
        static record r;
        return r;
    }
    static std::string absolute(const char* path)
    {
        return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
    }
    static QString short_name(const std::string& path)
    {
        return QString::fromStdString(std::filesystem::path(path).filename().string());
    }
    static void note(const QString& step) { state().steps << step; }
    static bool busy(const char* path)
    {
        if (!state().behaviour.busy_while_open)
            return false;
        const std::string wanted = absolute(path);
        for (const auto& [fd, open_path] : state().open_files)
            if (open_path == wanted) {
                ++state().busy;
                errno = EBUSY;
                return true;
            }
        return false;
    }
    static std::string path_of(int fd)
    {
        const auto it = state().open_files.find(fd);
        return it == state().open_files.end() ? std::string("?") : it->second;
    }

    static int open(const char* path, int flags, mode_t mode)
    {
        const int fd = system_file_calls().open(path, flags, mode);
        if (fd >= 0)
            state().open_files[fd] = absolute(path);
        note("open " + short_name(absolute(path)));
        return fd;
    }
    static int close(int fd)
    {
        note("close " + short_name(path_of(fd)));
        state().open_files.erase(fd);
        return system_file_calls().close(fd);
    }
    static int fsync(int fd)
    {
        note("fsync " + short_name(path_of(fd)));
        return system_file_calls().fsync(fd);
    }
    static int flock(int fd, int operation)
    {
        return state().behaviour.locks_seen ? system_file_calls().flock(fd, operation) : 0;
    }
    static int fchmod(int fd, mode_t mode)
    {
        if (state().behaviour.modes_refused) {
            errno = EPERM;
            return -1;
        }
        return system_file_calls().fchmod(fd, mode);
    }
    static int fchown(int fd, uid_t owner, gid_t group) { return system_file_calls().fchown(fd, owner, group); }
    static int rename_over(const char* from, const char* to, bool replace)
    {
        note("rename " + short_name(absolute(from)) + " -> " + short_name(absolute(to)));
        if (busy(from) || busy(to))
            return -1;
        struct stat info {};
        if (::lstat(to, &info) == 0 && (!replace || !state().behaviour.rename_over)) {
            errno = EEXIST;
            return -1;
        }
        return system_file_calls().rename(from, to);
    }
    static int rename(const char* from, const char* to) { return rename_over(from, to, true); }
    static int rename_noreplace(const char* from, const char* to)
    {
        struct stat info {};
        if (!state().behaviour.noreplace_rename && ::lstat(to, &info) != 0) {
            errno = EINVAL;
            return -1;
        }
        return rename_over(from, to, false);
    }
    static int link(const char* from, const char* to)
    {
        if (!state().behaviour.links) {
            errno = EPERM;
            return -1;
        }
        note("link " + short_name(absolute(from)) + " -> " + short_name(absolute(to)));
        return system_file_calls().link(from, to);
    }
    static int unlink(const char* path)
    {
        note("unlink " + short_name(absolute(path)));
        return busy(path) ? -1 : system_file_calls().unlink(path);
    }
    static ssize_t llistxattr(const char* path, char* names, std::size_t size)
    {
        ++state().xattr_calls;
        if (state().behaviour.slow_failing_xattr) {
            ::usleep(500 * 1000);
            errno = EIO;
            return -1;
        }
        return system_file_calls().llistxattr(path, names, size);
    }
    static long file_system_type(const char*) { return state().behaviour.type; }

    static constexpr file_calls table{open,   close, fsync,  flock,      fchmod,          fchown, rename, rename_noreplace,
                                      link,   unlink, llistxattr, file_system_type};
};

// Runs a step of the test whenever the program is about to create a file exclusively (the
// temporary file a new protocol is written into first), with the folder it goes into: e.g.
// another PC taking a protocol number between the program's search and its creation.
class before_exclusive_create {
public:
    explicit before_exclusive_create(std::function<void(const std::filesystem::path& folder)> step)
    {
        action() = std::move(step);
        set_file_calls(&table);
    }
    ~before_exclusive_create()
    {
        set_file_calls(nullptr);
        action() = {};
    }
    before_exclusive_create(const before_exclusive_create&) = delete;
    before_exclusive_create& operator=(const before_exclusive_create&) = delete;

private:
    static std::function<void(const std::filesystem::path&)>& action()
    {
        static std::function<void(const std::filesystem::path&)> step;
        return step;
    }
    static int open(const char* path, int flags, mode_t mode)
    {
        if ((flags & O_CREAT) && (flags & O_EXCL) && action())
            action()(std::filesystem::path(path).parent_path());
        return system_file_calls().open(path, flags, mode);
    }
    static file_calls with_open_watched()
    {
        file_calls calls = system_file_calls();
        calls.open = open;
        return calls;
    }
    static inline const file_calls table = with_open_watched();
};
