// POSIX file work. The game and our Windows build treat names in the Cache folder
// without regard to case and refuse to touch read-only files; this side does the
// same, so a Cache folder behaves alike under both builds.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/wildcard.h"

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace toravell {

const char kFolderSeparator = '/';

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

// Opens a file for reading; a folder does not count as one.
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

// A destination that is read-only is not replaced (Windows refuses too).
Status checkReplaceable(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && isReadOnly(st)) return errorOf(EACCES);
    return Status::success();
}

std::string temporaryNameFor(const std::string& name) {
    return name + "." + std::to_string(::getpid()) + ".tmp";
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

// Writes a temporary file beside `name` with `fill`, then renames it over `name`.
template <class Fill>
Status replaceThroughTemporary(const std::string& name, Fill fill) {
    if (Status s = checkReplaceable(name); !s.ok) return s;
    const std::string temporary = temporaryNameFor(name);
    ::unlink(temporary.c_str());  // a leftover of an earlier run with the same process id
    Fd out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!out.valid()) return lastError();
    bool written = fill(out.get()) && out.close();
    int savedErrno = errno;
    if (written && ::rename(temporary.c_str(), name.c_str()) == 0) return Status::success();
    if (written) savedErrno = errno;
    ::unlink(temporary.c_str());
    return errorOf(savedErrno);
}

}  // namespace

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool canOpenForReading(const std::string& name, ShareMode) {
    // Share modes have no POSIX counterpart; only the opening itself is tested.
    Fd fd(openForReading(name));
    return fd.valid();
}

std::optional<std::string> readWholeFile(const std::string& name, ShareMode) {
    Fd fd(openForReading(name));
    if (!fd.valid()) return std::nullopt;
    std::string content;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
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
    if (!in.valid()) return lastError();
    return replaceThroughTemporary(destination, [&](int fd) { return copyContent(in.get(), fd); });
}

Status flushToDisk(const std::string& name) {
    Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0) return lastError();
    return Status::success();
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

}  // namespace toravell
