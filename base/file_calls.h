#pragma once
// The system calls through which the text file channel changes the file system. They are
// gathered in one table so that a test can stand in for a file system that behaves otherwise
// than the local disk: a school server's SMB share (no links, no rename that never replaces,
// an open file that cannot be renamed or deleted, locks that other PCs do not see, slow
// extended attributes) or a FAT stick (no modes of its own).
//
// Reading uses the plain calls; only the steps that create, publish or remove go through here.

#include <cstddef>
#include <sys/types.h>

struct file_calls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    int (*fsync)(int fd);
    int (*flock)(int fd, int operation);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*rename)(const char* from, const char* to);
    // A rename that fails with EEXIST instead of replacing; EINVAL where the file system has none.
    int (*rename_noreplace)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
    ssize_t (*llistxattr)(const char* path, char* names, std::size_t size);
    // The file system's magic number (statfs f_type) of the folder or file, -1 when unknown.
    long (*file_system_type)(const char* path);
};

// The table in use: the system's calls unless a test put its own in place.
[[nodiscard]] const file_calls& active_file_calls();
// The system's own calls.
[[nodiscard]] const file_calls& system_file_calls();
// Tests: puts a table in place; nullptr restores the system's calls.
void set_file_calls(const file_calls* calls);
