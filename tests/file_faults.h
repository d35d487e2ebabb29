#pragma once
// Faults of the file system for tests that run as root, who ignores permission bits: a
// private mount namespace with small or read-only tmpfs mounts, the immutable flag, and a
// limit on the size of the files the process writes.
// Each helper answers whether it could set the fault up, so a test can skip when not.

#include <QDir>
#include <QString>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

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

// Sets the modification time of the folder's entries that match the name filter (e.g.
// "*.zorbel~*") `seconds` into the past, as if a killed run had left them that long ago.
inline bool age_entries(const QString& folder, const QString& name_filter, int seconds)
{
    bool all = true;
    const QStringList names = QDir(folder).entryList({name_filter}, QDir::Files | QDir::Hidden | QDir::System);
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
