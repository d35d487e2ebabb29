/*
 * Fills the file_calls table with the system's own calls and keeps a pointer to the table in use.
 * set_file_calls swaps the pointer, and a null pointer falls back to the system table.
 */
#include "base/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Wraps the variadic ::open in a function with fixed arguments, so it fits the table's function
// pointer.
int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int rename_noreplace(const char* from, const char* to)
{
    // RENAME_NOREPLACE makes the call fail instead of replacing an existing target.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

long file_system_type(const char* path)
{
    struct statfs info {};
    // Returns -1 when statfs fails.
    return ::statfs(path, &info) == 0 ? static_cast<long>(info.f_type) : -1;
}

const file_calls system_calls{
    open_file, ::close,          ::fsync, ::flock,  ::fchmod,     ::fchown,
    ::rename,  rename_noreplace, ::link,  ::unlink, ::llistxattr, file_system_type,
};

const file_calls* active = &system_calls;

}  // namespace

const file_calls& active_file_calls() { return *active; }

const file_calls& system_file_calls() { return system_calls; }

void set_file_calls(const file_calls* calls) { active = calls ? calls : &system_calls; }
