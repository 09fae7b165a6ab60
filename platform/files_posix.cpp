// POSIX file work. The game and our Windows build treat names in the Cache folder
// without regard to case and refuse to touch read-only files; this side does the
// same, so a Cache folder behaves alike under both builds.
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

#include "platform/files.h"
#include "platform/temporary_names.h"
#include "platform/wildcard.h"

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace toravell {

const char kFolderSeparator = '/';

// Our temporary files carry this tag: a Windows build under Wine and a Linux
// build may write into one folder, and neither must take the other's for a leftover.
const std::string_view kTemporaryTag = "";

std::uint64_t thisProcessId() { return static_cast<std::uint64_t>(::getpid()); }

namespace {


Status lastError() { return Status::failure(std::strerror(errno)); }

Status errorOf(int code) { return Status::failure(std::strerror(code)); }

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

// The entry of the working folder that a bare name refers to, as on Windows: the
// name itself when it exists, otherwise one that differs only in letter case.
std::string existingName(const std::string& name) {
    struct stat st {};
    if (name.find('/') != std::string::npos || ::lstat(name.c_str(), &st) == 0) return name;
    for (const std::string& entry : folderEntries("."))
        if (sameNameIgnoringCase(entry, name)) return entry;
    return name;
}

bool isReadOnly(const struct stat& st) { return !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

// Opens a file for reading; a folder does not count as one. Without blocking, so
// that a pipe cannot hang the program.
int openForReading(const std::string& name) {
    Fd fd(::open(existingName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    return fd.release();
}

// Opens a regular file for reading: a device or a pipe has no content to take.
int openRegularFile(const std::string& name) {
    Fd fd(openForReading(name));
    if (!fd.valid()) return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return fd.release();
}

bool sameState(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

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

bool processIsGone(std::uint64_t pid) {
    if (pid == 0 || pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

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

// A new temporary file of ours in the folder, opened for writing.
struct Temporary {
    std::string path;
    int fd = -1;
};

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

bool copyContent(int from, int to) {
#if defined(__linux__) && defined(SYS_copy_file_range)
    // In-kernel copy: no trip through user space, as cp does it.
    for (;;) {
        ssize_t n = ::syscall(SYS_copy_file_range, from, nullptr, to, nullptr, std::size_t{1} << 30, 0u);
        if (n == 0) return true;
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

// Writes a temporary file beside the file `name` leads to with `fill`, then
// renames it over that file, whose permissions it takes.
template <class Fill>
Status replaceThroughTemporary(const std::string& name, Fill fill) {
    const std::string target = linkTarget(name);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Windows refuses to replace a read-only file; so do we.
    if (exists && isReadOnly(old)) return errorOf(EACCES);
    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    Temporary temporary = createTemporary(folder);
    Fd out(temporary.fd);
    if (!out.valid()) return lastError();
    bool written = (!exists || ::fchmod(out.get(), old.st_mode & 07777) == 0) && fill(out.get()) && out.close();
    int savedErrno = errno;
    if (written && ::rename(temporary.path.c_str(), target.c_str()) == 0) return Status::success();
    if (written) savedErrno = errno;
    ::unlink(temporary.path.c_str());
    return errorOf(savedErrno);
}

Status syncPath(const std::string& path, int flags) {
    Fd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0) return lastError();
    return Status::success();
}

}  // namespace

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool canOpenForReading(const std::string& name, ShareMode) {
    // Share modes have no POSIX counterpart; only the opening itself is tested.
    Fd fd(openForReading(name));
    return fd.valid();
}

bool readFile(const std::string& name, ShareMode, const std::function<void()>& restart, const PieceHandler& consume) {
    // No share modes here: a writer (the game, under Wine) may rewrite the file
    // in place while we read it. A read counts only when the file's size and
    // modification time are the same after it as before.
    constexpr int kAttempts = 5;
    bool handedOver = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (handedOver) {
            restart();
            handedOver = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
        }
        Fd fd(openRegularFile(name));
        if (!fd.valid()) return false;
        struct stat before {};
        if (::fstat(fd.get(), &before) != 0) return false;
        // Pieces of at most 64 KiB: each new page of a larger buffer costs a page
        // fault, which is what a short run spends most of its time on.
        const auto size = static_cast<std::size_t>(std::clamp<off_t>(before.st_size + 1, 4096, 64 << 10));
        const std::unique_ptr<char[]> buffer(new char[size]);
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer.get(), size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                if (handedOver) restart();
                return false;
            }
            if (n == 0) break;
            handedOver = true;
            if (!consume(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) break;
        }
        struct stat after {};
        if (::fstat(fd.get(), &after) == 0 && sameState(before, after)) return true;
    }
    if (handedOver) restart();
    return false;
}

Status replaceFile(const std::string& name, std::string_view content) {
    return replaceThroughTemporary(name, [&](int fd) {
        return writeAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    });
}

Status createFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return lastError();
    return Status::success();
}

Status copyFileReplacing(const std::string& source, const std::string& destination) {
    Fd in(openForReading(source));
    struct stat st {};
    if (!in.valid() || ::fstat(in.get(), &st) != 0) return lastError();
    if (!S_ISREG(st.st_mode)) return Status::failure("Its cache file is not a regular file.");
    return replaceThroughTemporary(destination, [&](int fd) { return copyContent(in.get(), fd); });
}

Status flushToDisk(const std::string& name) {
    // The rename that put the file in place lives in its folder: both must be on
    // the disk before the file's other copy may go.
    const std::string target = linkTarget(name);
    if (Status s = syncPath(target, O_RDONLY); !s.ok) return s;
    return syncPath(folderOf(target), O_RDONLY | O_DIRECTORY);
}

Status deleteFile(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return errorOf(EISDIR);
    if (isReadOnly(st)) return errorOf(EACCES);
    if (::unlink(name.c_str()) != 0) return lastError();
    return Status::success();
}

std::vector<std::string> findEntries(const std::string& pattern) {
    std::vector<std::string> found;
    for (std::string& entry : folderEntries("."))
        if (wildcardMatch(pattern, entry)) found.push_back(std::move(entry));
    return found;
}

std::optional<FileIdentity> fileIdentity(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string absoluteFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (::realpath(folder.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return resolved;
}

bool changeFolder(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

namespace {

// Offers `found` the name itself, then each entry of the folder that differs from
// it only in letter case, until it takes one; whether it did. As on Windows, where
// the system compares names so.
bool takeEntryNamed(const std::string& folder, const std::string& name,
                    const std::function<bool(const std::string&)>& found) {
    if (found(name)) return true;
    for (const std::string& entry : folderEntries(folder.c_str()))
        if (entry != name && sameNameIgnoringCase(entry, name) && found(entry)) return true;
    return false;
}

}  // namespace

std::optional<std::int64_t> modificationTime(const std::string& folder, const std::string& name) {
    std::optional<std::int64_t> time;
    takeEntryNamed(folder, name, [&](const std::string& entry) {
        struct stat st {};
        if (::stat((folder + "/" + entry).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
        time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        return true;
    });
    return time;
}

bool holdsFile(const std::string& folder, const std::string& name) {
    return takeEntryNamed(folder, name, [&](const std::string& entry) {
        const std::string path = folder + "/" + entry;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
        return ::lstat(path.c_str(), &st) == 0;  // a link to nothing is still an entry
    });
}

std::string folderProblem(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "does not exist";
        return std::string("cannot be opened (") + std::strerror(errno) + ")";
    }
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (::access(folder.c_str(), X_OK) != 0) return std::string("cannot be opened (") + std::strerror(errno) + ")";
    return "cannot be opened";
}

std::optional<std::int64_t> folderModificationTime(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool sameFileName(std::string_view a, std::string_view b) { return a == b; }

}  // namespace toravell
