// Preloaded (LD_PRELOAD) by bench_overview to make a local folder behave like a school server
// reached over SMB: every file operation under the folder named by ZORBEL_SLOW_SHARE waits
// ZORBEL_SLOW_SHARE_MS milliseconds (default 3) before it runs, as a round trip to the server
// would. Counted as one round trip each: opening a file or folder, asking for a status, a
// read, closing a file; listing a folder costs one round trip per 100 entries, as SMB fetches
// a listing in batches. Operations elsewhere (the program's own files, fonts, the cache of
// figures) run at full speed.

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each descriptor below 65536 has a flag saying whether it was opened on the share. A descriptor
// outside that range is never tracked, so operations on it are never slowed.
constexpr int most_fds = 1 << 16;
std::atomic<bool> on_share[most_fds];

// The prefix is read once, at the first call. If ZORBEL_SLOW_SHARE is unset, the prefix is empty
// and under_share reports no path as being on the share.
const std::string& share()
{
    static const std::string prefix = [] {
        const char* p = std::getenv("ZORBEL_SLOW_SHARE");
        return std::string(p ? p : "");
    }();
    return prefix;
}

void round_trip()
{
    // The delay is read once. For example, ZORBEL_SLOW_SHARE_MS=1500 gives a wait of 1 second plus
    // 500000000 nanoseconds.
    static const long ms = [] {
        const char* t = std::getenv("ZORBEL_SLOW_SHARE_MS");
        return t ? std::atol(t) : 3L;
    }();
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    // When a signal cuts nanosleep short, it writes the time still left back into wait, so the
    // loop keeps sleeping until the whole delay has passed.
    while (::nanosleep(&wait, &wait) != 0) {
    }
}

bool tracked(int fd) { return fd >= 0 && fd < most_fds && on_share[fd].load(std::memory_order_relaxed); }

void track(int fd, bool yes)
{
    if (fd >= 0 && fd < most_fds)
        on_share[fd].store(yes, std::memory_order_relaxed);
}

// Whether a path, absolute or relative to a folder handle, lies on the share.
bool under_share(int dirfd, const char* path)
{
    if (share().empty())
        return false;
    // A relative path is judged by the folder it is relative to. With a folder handle, that
    // handle's own flag decides. With the working folder, the current path joined with the
    // relative one is compared against the prefix.
    if (path[0] != '/') {
        if (dirfd != AT_FDCWD)
            return tracked(dirfd);
        char here[4096];
        // If the working folder's path cannot be read (for example, it is longer than 4096 bytes),
        // the path is treated as local.
        if (!::getcwd(here, sizeof here))
            return false;
        return (std::string(here) + "/" + path).starts_with(share());
    }
    return std::string_view(path).starts_with(share());
}

template <class F>
F next(const char* name)
{
    // RTLD_NEXT finds the next definition after this library, so each wrapper calls through to the
    // function it replaces.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int opened(int dirfd, const char* path, int flags, mode_t mode)
{
    // All four open wrappers end here. The real openat is looked up once, on the first call.
    static auto real = next<int (*)(int, const char*, int, ...)>("openat");
    const bool slow = under_share(dirfd, path);
    // The wait comes before the real call, so it is paid even when the open fails.
    if (slow)
        round_trip();
    const int fd = real(dirfd, path, flags, mode);
    // A failed open returns -1, which track ignores. A descriptor number reused by a local open
    // loses its earlier share flag here.
    track(fd, slow);
    return fd;
}

mode_t mode_of(int flags, va_list& args)
{
    // The mode argument is present only when a file may be created. O_TMPFILE is tested against
    // all of its bits because it shares a bit with O_DIRECTORY. The mode is read as int because
    // variadic passing promotes it.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return opened(AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return opened(AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return opened(dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_of(flags, args);
    va_end(args);
    return opened(dirfd, path, flags, mode);
}

// Each read of a share file costs one round trip, whatever count it asks for.
ssize_t read(int fd, void* buffer, size_t count)
{
    static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    if (tracked(fd))
        round_trip();
    return real(fd, buffer, count);
}

int close(int fd)
{
    static auto real = next<int (*)(int)>("close");
    // The flag is cleared before the real close releases the number, so a later local file that
    // gets the same number is not slowed.
    if (tracked(fd)) {
        round_trip();
        track(fd, false);
    }
    return real(fd);
}

int dup(int fd)
{
    static auto real = next<int (*)(int)>("dup");
    // The copy inherits the original's flag. A failed dup gives -1, which track ignores.
    const int copy = real(fd);
    track(copy, tracked(fd));
    return copy;
}

int fstat(int fd, struct stat* info)
{
    static auto real = next<int (*)(int, struct stat*)>("fstat");
    if (tracked(fd))
        round_trip();
    return real(fd, info);
}
int fstat64(int fd, struct stat64* info)
{
    static auto real = next<int (*)(int, struct stat64*)>("fstat64");
    if (tracked(fd))
        round_trip();
    return real(fd, info);
}
int fstatat(int dirfd, const char* path, struct stat* info, int flags)
{
    static auto real = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    if (under_share(dirfd, path))
        round_trip();
    return real(dirfd, path, info, flags);
}
int fstatat64(int dirfd, const char* path, struct stat64* info, int flags)
{
    static auto real = next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    if (under_share(dirfd, path))
        round_trip();
    return real(dirfd, path, info, flags);
}
int stat(const char* path, struct stat* info)
{
    static auto real = next<int (*)(const char*, struct stat*)>("stat");
    if (under_share(AT_FDCWD, path))
        round_trip();
    return real(path, info);
}
int lstat(const char* path, struct stat* info)
{
    static auto real = next<int (*)(const char*, struct stat*)>("lstat");
    if (under_share(AT_FDCWD, path))
        round_trip();
    return real(path, info);
}
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info)
{
    static auto real = next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    // With an empty path, statx asks about dirfd itself, so the handle's own flag decides.
    if (under_share(dirfd, path) || (path[0] == 0 && tracked(dirfd)))
        round_trip();
    return real(dirfd, path, flags, mask, info);
}

struct dirent* readdir(DIR* folder)
{
    static auto real = next<struct dirent* (*)(DIR*)>("readdir");
    // There is one counter per thread, shared by all share folders, and it advances only on share
    // folders. In a thread's first listing, calls 1, 101 and 201 wait: 250 entries plus the final
    // null take three round trips.
    static thread_local int entries = 0;
    if (tracked(::dirfd(folder)) && entries++ % 100 == 0)
        round_trip();
    return real(folder);
}
struct dirent64* readdir64(DIR* folder)
{
    static auto real = next<struct dirent64* (*)(DIR*)>("readdir64");
    static thread_local int entries = 0;
    if (tracked(::dirfd(folder)) && entries++ % 100 == 0)
        round_trip();
    return real(folder);
}

int closedir(DIR* folder)
{
    static auto real = next<int (*)(DIR*)>("closedir");
    // The descriptor number is taken before closedir releases it. Its flag is then cleared, as in
    // close.
    const int fd = ::dirfd(folder);
    if (tracked(fd)) {
        round_trip();
        track(fd, false);
    }
    return real(folder);
}
}
