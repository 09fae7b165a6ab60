// What the POSIX file work shares: descriptors, names found without regard to
// case, states of files, our temporary files and flushes.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "platform/files/posix_file_helpers.h"
#include "platform/files/temporary_names.h"
#include "platform/files/wildcard.h"

#if defined(__linux__)
#include <sys/statfs.h>
#include <sys/syscall.h>
#endif

namespace toravell {

const char kFolderSeparator = '/';

// Our temporary files carry this tag: a Windows build under Wine and a Linux
// build may write into one folder, and neither must take the other's for a leftover.
const std::string_view kTemporaryTag = "";

std::uint64_t thisProcessId() {
    // Asked for every temporary file: once is enough, but a forked child asks anew.
    static std::atomic<pid_t> known{0};
    static const bool registered = ::pthread_atfork(nullptr, nullptr, [] { known = 0; }) == 0;
    (void)registered;
    pid_t pid = known;
    if (pid == 0) known = pid = ::getpid();
    return static_cast<std::uint64_t>(pid);
}


Status lastError() { return Status::failure(std::strerror(errno)); }

Status errorOf(int code) { return Status::failure(std::strerror(code)); }


std::vector<std::string> folderEntries(const char* folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder)) {
        while (const dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The entry of the working folder that differs only in letter case from a bare
// name that does not exist, as Windows would find it; the name itself otherwise.
std::string caseVariant(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    std::string variant = name;
    findEntryNamed(".", name, [&](const std::string& entry) {
        if (entry == name) return false;
        variant = entry;
        return true;
    });
    return variant;
}

bool isReadOnly(const struct stat& st) { return !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

// Opens a file for reading, found without regard to letter case; a folder does
// not count as one. Without blocking, so that a pipe cannot hang the program.
// `seen` receives what the file is.
int openForReading(const std::string& name, int flags, struct stat& seen) {
    const int how = O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags;
    int opened = ::open(name.c_str(), how);
    if (opened < 0 && errno == ENOENT) {
        const std::string variant = caseVariant(name);
        if (variant != name) opened = ::open(variant.c_str(), how);
        else errno = ENOENT;
    }
    Fd fd(opened);
    if (!fd.valid() || ::fstat(fd.get(), &seen) != 0) return -1;
    if (S_ISDIR(seen.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    return fd.release();
}

int openForReading(const std::string& name, int flags) {
    struct stat seen {};
    return openForReading(name, flags, seen);
}

// Opens a regular file for reading: a device or a pipe has no content to take.
int openRegularFile(const std::string& name, struct stat& seen) {
    Fd fd(openForReading(name, 0, seen));
    if (!fd.valid()) return -1;
    if (!S_ISREG(seen.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return fd.release();
}

std::int64_t nanoseconds(const struct timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileState stateOf(const struct stat& st) {
    return {static_cast<std::int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

FileSnapshot snapshotFrom(const struct stat& st) {
    return {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}, stateOf(st)};
}

// The same file with the same content: a write, a truncation, or times set back
// by hand all stamp the change time anew.
bool sameState(const struct stat& a, const struct stat& b) { return snapshotFrom(a) == snapshotFrom(b); }

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a name leads to through symbolic links (relative links resolve
// against their own folder), which need not exist yet; the name itself when it is
// no link. Gives up, as the system does, after too many links.
std::string linkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0) return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return path;
}

namespace {

bool processIsGone(std::uint64_t pid) {
    if (pid == 0 || pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// Removes the temporary files that killed runs of ours left in a folder, once
// per folder and run: a run that is gone cannot leave new ones.
void removeStaleTemporaries(const std::string& folder) {
    if (!firstVisit(folder)) return;
    for (const std::string& entry : folderEntries(folder.c_str())) {
        const std::optional<std::uint64_t> owner = temporaryOwner(entry, kTemporaryTag);
        if (!owner || !processIsGone(*owner)) continue;
        const std::string path = folder + "/" + entry;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}


Temporary createTemporary(const std::string& folder) {
    static std::atomic<std::uint64_t> serial{0};
    for (;;) {
        Temporary t;
        t.path = folder + "/" + temporaryName(kTemporaryTag, thisProcessId(), ++serial);
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The name was taken: by a leftover of an earlier run with our process id.
        if (t.fd < 0 && errno == EEXIST) continue;
        return t;
    }
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the file from its start; `size`, when known, saves asking for more at
// its end (a file that grows meanwhile shows in its state afterwards).
bool copyContent(int from, int to, off_t size) {
#if defined(__linux__) && defined(SYS_copy_file_range)
    // In-kernel copy: no trip through user space, as cp does it.
    for (off_t copied = 0;;) {
        ssize_t n = ::syscall(SYS_copy_file_range, from, nullptr, to, nullptr, std::size_t{1} << 30, 0u);
        if (n == 0) return true;
        if (n > 0 && (copied += n) == size) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
        break;  // not supported between these files: copy by hand
    }
#endif
    static thread_local char buffer[1 << 17];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!writeAll(to, buffer, static_cast<std::size_t>(n))) return false;
    }
}

Status syncPath(const std::string& path, int flags) {
    Fd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0) return lastError();
    return Status::success();
}

Status flushFile(const std::string& path) {
    // Without blocking: a pipe in a file's place must not hang the flush.
    Fd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENXIO || errno == ETXTBSY))
        return syncPath(path, O_RDONLY | O_NONBLOCK);
    if (!fd.valid() || ::fsync(fd.get()) != 0) return lastError();
    return Status::success();
}

bool flushesWholeFileSystem(long type) {
    // The local file systems whose syncfs writes every dirty file out.
    static const unsigned long kHonoured[] = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // xfs
        0x9123683E,  // btrfs
        0x01021994,  // tmpfs: memory, nothing to write
        0x858458F6,  // ramfs
        0xF2F52010,  // f2fs
        0x3153464A,  // jfs
        0x52654973,  // reiserfs
        0xCA451A4E,  // bcachefs
        0x2FC12FC1,  // zfs
    };
    const unsigned long t = static_cast<unsigned long>(type) & 0xFFFFFFFFul;
    return std::find(std::begin(kHonoured), std::end(kHonoured), t) != std::end(kHonoured);
}

bool flushesWholeFileSystemOf(int fd) {
#if defined(__linux__)
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && flushesWholeFileSystem(static_cast<long>(fs.f_type));
#else
    (void)fd;
    return false;
#endif
}

}  // namespace toravell
