// What the POSIX file work shares between its files: descriptors, names found
// without regard to case (as the game and our Windows build find them), states
// of files, our temporary files and flushes. POSIX only; included by the POSIX
// platform files.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace toravell {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, so that a failure to write back can be seen.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

Status lastError();
Status errorOf(int code);

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const char* folder);

// The entry of the working folder that differs only in letter case from a bare
// name that does not exist, as Windows would find it; the name itself otherwise.
std::string caseVariant(const std::string& name);

bool isReadOnly(const struct stat& st);

// Opens a file for reading, found without regard to letter case; a folder does
// not count as one. Without blocking, so that a pipe cannot hang the program.
// `seen` receives what the file is.
int openForReading(const std::string& name, int flags, struct stat& seen);
int openForReading(const std::string& name, int flags = 0);

// Opens a regular file for reading: a device or a pipe has no content to take.
int openRegularFile(const std::string& name, struct stat& seen);

std::int64_t nanoseconds(const struct timespec& t);
FileState stateOf(const struct stat& st);
FileSnapshot snapshotFrom(const struct stat& st);

// The same file with the same content: a write, a truncation, or times set back
// by hand all stamp the change time anew.
bool sameState(const struct stat& a, const struct stat& b);

// The folder of a path: "." for a bare name.
std::string folderOf(const std::string& path);

// The file a name leads to through symbolic links (relative links resolve
// against their own folder), which need not exist yet; the name itself when it is
// no link. Gives up, as the system does, after too many links.
std::string linkTarget(std::string path);

// Removes the temporary files that killed runs of ours left in a folder, once
// per folder and run: a run that is gone cannot leave new ones.
void removeStaleTemporaries(const std::string& folder);

// A new temporary file of ours in the folder, opened for writing.
struct Temporary {
    std::string path;
    int fd = -1;
};

Temporary createTemporary(const std::string& folder);

bool writeAll(int fd, const char* data, std::size_t size);

// Copies the file from its start; `size`, when known, saves asking for more at
// its end (a file that grows meanwhile shows in its state afterwards).
bool copyContent(int from, int to, off_t size = -1);

// Opens the path with `flags` and flushes it to the disk.
Status syncPath(const std::string& path, int flags);

// Flushes one file's content to the disk through a descriptor that may write
// where it can be had (a file server may flush only through such a one), else
// through one that reads. A flush that fails or is not supported is a failure.
Status flushFile(const std::string& path);

// Whether a file system of this type (statfs's f_type) puts every file of it
// on the disk when asked to flush the whole file system (Linux's syncfs): the
// local ones the kernel writes itself. FUSE, NFS and SMB take the call and
// flush nothing, and a type not known here is not trusted with it.
bool flushesWholeFileSystem(long type);

// The same, for the file system the open descriptor is on; false off Linux.
bool flushesWholeFileSystemOf(int fd);

}  // namespace toravell
