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

#include "platform/files/files.h"
#include "platform/files/temporary_names.h"
#include "translation/translation.h"
#include "platform/files/wildcard.h"

#if defined(__linux__)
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

// The entry of the working folder that differs only in letter case from a bare
// name that does not exist, as Windows would find it; the name itself otherwise.
std::string caseVariant(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    for (const std::string& entry : folderEntries("."))
        if (sameNameIgnoringCase(entry, name)) return entry;
    return name;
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

int openForReading(const std::string& name, int flags = 0) {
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

// Copies the file from its start; `size`, when known, saves asking for more at
// its end (a file that grows meanwhile shows in its state afterwards).
bool copyContent(int from, int to, off_t size = -1) {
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

}  // namespace

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool canOpenForReading(const std::string& name, ShareMode) {
    // Share modes have no POSIX counterpart; only the opening itself is tested.
    Fd fd(openForReading(name));
    return fd.valid();
}

namespace {

// A digest of a read, to tell two reads of the file apart without holding the
// first: not against an adversary, only against a file rewritten meanwhile.
class ReadDigest {
public:
    void add(std::string_view piece) {
        std::size_t i = 0;
        for (; i + 8 <= piece.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, piece.data() + i, 8);
            mix(word);
        }
        for (; i < piece.size(); ++i) mix(static_cast<unsigned char>(piece[i]) | 0x100);
        mix(piece.size());  // where the pieces end is part of the read
    }
    bool operator==(const ReadDigest&) const = default;

private:
    void mix(std::uint64_t word) {
        h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
        g_ = (g_ + word) * 0xC2B2AE3D27D4EB4Full;
        g_ ^= g_ >> 31;
    }
    std::uint64_t h_ = 0x243F6A8885A308D3ull;
    std::uint64_t g_ = 0x13198A2E03707344ull;
};

// One pass over the file from its first byte, in pieces of `size` bytes; hands
// the pieces to `consume` when given, until it wants no more; at most `limit`
// bytes when given. The digest and length of what was read; false on an error.
bool readPass(int fd, char* buffer, std::size_t size, const PieceHandler* consume, std::optional<std::uint64_t> limit,
              ReadDigest* digest, std::uint64_t& length, bool& handedOver) {
    length = 0;
    for (;;) {
        std::size_t want = size;
        if (limit) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *limit - length));
        if (want == 0) return true;
        const ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(length));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        const std::string_view piece(buffer, static_cast<std::size_t>(n));
        if (digest != nullptr) digest->add(piece);
        length += static_cast<std::uint64_t>(n);
        if (consume != nullptr) {
            handedOver = true;
            if (!(*consume)(piece)) return true;
        }
    }
}

}  // namespace

namespace {

// How long ago the file last changed, in nanoseconds (negative for a time ahead
// of our clock, as a network file system's may be).
std::int64_t ageOf(const struct timespec& changed) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - nanoseconds(changed);
}

// Whether the file was modified within the last tenth of a second.
bool justChanged(const struct stat& st) { return ageOf(st.st_mtim) < 100000000; }

// Whether the file changed so recently that another write within the same tick
// of the file system's clock (a jiffy, or two seconds on FAT) would not show in
// its times: then only a second read shows that the first was of one state.
bool changedWithinAClockTick(const struct stat& st) { return ageOf(st.st_ctim) < 2000000000; }

}  // namespace

bool readFile(const std::string& name, ShareMode, const std::function<void()>& restart, const PieceHandler& consume) {
    // No share modes here: a writer (the game, under Wine) may rewrite the file
    // in place while we read it. A read counts when the file held still through
    // it: the same file, size, modification and change time before and after
    // (any write stamps the change time anew, and nothing sets it back). Where
    // the file changed too recently for its clock to tell two writes apart, a
    // second read must give the same bytes too. A few tries, with short pauses
    // for the writer to finish.
    constexpr int kAttempts = 6;
    bool handedOver = false;
    bool waited = false;
    int emptyWaits = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0 && !waited) {
            if (handedOver) restart();
            handedOver = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2 << attempt));
        }
        waited = false;
        struct stat before {};
        Fd fd(openRegularFile(name, before));
        if (!fd.valid()) return false;
        // Pieces of at most 64 KiB: each new page of a larger buffer costs a page
        // fault, which is what a short run spends most of its time on.
        const auto size = static_cast<std::size_t>(std::clamp<off_t>(before.st_size + 1, 4096, 64 << 10));
        const std::unique_ptr<char[]> buffer(new char[size]);
        ReadDigest first, second;
        std::uint64_t firstLength = 0, secondLength = 0;
        // The consumer may stop early: then that much is read again, no more.
        bool stoppedEarly = false;
        const PieceHandler counting = [&](std::string_view piece) {
            stoppedEarly = !consume(piece);
            return !stoppedEarly;
        };
        // Only a file that changed just now may need its bytes compared with a
        // second read: for any other, the digest would be work for nothing.
        const bool verify = changedWithinAClockTick(before);
        if (!readPass(fd.get(), buffer.get(), size, &counting, std::nullopt, verify ? &first : nullptr, firstLength,
                      handedOver))
            break;
        struct stat middle {};
        if (::fstat(fd.get(), &middle) != 0 || !sameState(before, middle)) continue;
        // A writer that truncates first leaves the file empty for a moment (longer
        // when it is not scheduled meanwhile): a file emptied within the last
        // moments is waited for, for up to a second, until it is written or
        // has stayed empty long enough to be taken at its word.
        if (firstLength == 0 && emptyWaits < 200 && justChanged(before)) {
            ++emptyWaits;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --attempt;
            waited = true;
            continue;
        }
        // Unchanged through the read, and changed long enough ago: one state.
        if (!verify) return true;
        bool ignored = false;
        const std::optional<std::uint64_t> limit = stoppedEarly ? std::optional(firstLength) : std::nullopt;
        if (!readPass(fd.get(), buffer.get(), size, nullptr, limit, &second, secondLength, ignored)) break;
        struct stat after {};
        if (::fstat(fd.get(), &after) == 0 && sameState(before, after) && first == second &&
            firstLength == secondLength)
            return true;
    }
    if (handedOver) restart();
    return false;
}

Status replaceFile(const std::string& name, std::string_view content) {
    // A link is followed: the user may keep the settings elsewhere.
    const std::string target = linkTarget(name);
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // Windows refuses to replace a read-only file; so do we.
    if (exists && isReadOnly(old)) return errorOf(EACCES);
    if (exists && S_ISDIR(old.st_mode)) return errorOf(EISDIR);
    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    Temporary temporary = createTemporary(folder);
    Fd out(temporary.fd);
    if (!out.valid()) return lastError();
    // On the disk before the rename: a crash must leave the old content or the
    // new, never an empty file where a good one was.
    const bool written = (!exists || !S_ISREG(old.st_mode) || ::fchmod(out.get(), old.st_mode & 07777) == 0) &&
                         writeAll(out.get(), content.data(), content.size()) && ::fsync(out.get()) == 0 && out.close();
    int savedErrno = errno;
    if (written && ::rename(temporary.path.c_str(), target.c_str()) == 0) return Status::success();
    if (written) savedErrno = errno;
    ::unlink(temporary.path.c_str());
    return errorOf(savedErrno);
}

Status createFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return lastError();
    return Status::success();
}

Status CopyBatch::add(const std::string& source, const std::string& destination, FileSnapshot* copied) {
    // A link in the Cache folder could lead anywhere: it is no cache file.
    struct stat st {};
    Fd in(openForReading(source, O_NOFOLLOW, st));
    if (!in.valid() && errno == ELOOP) return Status::failure(tr("Its cache file is not a regular file."));
    if (!in.valid()) return lastError();
    if (!S_ISREG(st.st_mode)) return Status::failure(tr("Its cache file is not a regular file."));
    struct stat old {};
    const bool exists = ::lstat(destination.c_str(), &old) == 0;
    const bool replacesFile = exists && S_ISREG(old.st_mode);
    // Windows refuses to replace a read-only file; so do we.
    if (replacesFile && isReadOnly(old)) return errorOf(EACCES);
    if (exists && S_ISDIR(old.st_mode)) return errorOf(EISDIR);
    const std::string folder = folderOf(destination);
    removeStaleTemporaries(folder);
    Temporary temporary = createTemporary(folder);
    Fd out(temporary.fd);
    if (!out.valid()) return lastError();
    // The game may be writing the file: a copy of a file that changed meanwhile
    // is of no one state of it, and must never count as the map.
    bool copiedWhole = (!replacesFile || ::fchmod(out.get(), old.st_mode & 07777) == 0) &&
                       copyContent(in.get(), out.get(), st.st_size);
    int savedErrno = errno;
    struct stat after {};
    const bool changed = copiedWhole && (::fstat(in.get(), &after) != 0 || !sameState(st, after));
    if (copiedWhole && !changed && !out.close()) {
        copiedWhole = false;
        savedErrno = errno;
    }
    if (!copiedWhole || changed) {
        ::unlink(temporary.path.c_str());
        if (changed) return Status::failure(tr("Its cache file changed while it was copied."));
        return errorOf(savedErrno);
    }
    if (copied != nullptr) *copied = snapshotFrom(st);
    copies_.push_back({std::move(temporary.path), destination});
    return Status::success();
}

std::vector<Status> CopyBatch::flush() {
    std::vector<Status> statuses(copies_.size());
    std::vector<std::string> names;
    std::vector<std::size_t> waiting;
    for (std::size_t k = 0; k < copies_.size(); ++k) {
        if (copies_[k].stage != Copy::Stage::Written) continue;
        names.push_back(copies_[k].temporary);
        waiting.push_back(k);
    }
    // Only the content: the folder entries come with finish(), after the renames.
    std::vector<Status> flushed(names.size());
#if defined(__linux__)
    // One flush of each file system: thousands of maps cost one wait for the
    // disk, not one each.
    std::vector<std::pair<dev_t, Status>> systems;
    for (std::size_t i = 0; i < names.size(); ++i) {
        struct stat st {};
        if (::stat(names[i].c_str(), &st) != 0) {
            flushed[i] = lastError();
            continue;
        }
        auto done = std::find_if(systems.begin(), systems.end(), [&](const auto& s) { return s.first == st.st_dev; });
        if (done == systems.end()) {
            Fd folder(::open(folderOf(names[i]).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            systems.emplace_back(st.st_dev, folder.valid() && ::syncfs(folder.get()) == 0 ? Status::success() : lastError());
            done = systems.end() - 1;
        }
        flushed[i] = done->second;
    }
#else
    for (std::size_t i = 0; i < names.size(); ++i) flushed[i] = syncPath(names[i], O_RDONLY);
#endif
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Copy& copy = copies_[waiting[i]];
        statuses[waiting[i]] = flushed[i];
        if (flushed[i].ok) {
            copy.stage = Copy::Stage::Flushed;
        } else {
            ::unlink(copy.temporary.c_str());
            copy.stage = Copy::Stage::Failed;
        }
    }
    return statuses;
}

Status CopyBatch::place(std::size_t k) {
    Copy& copy = copies_.at(k);
    if (copy.stage != Copy::Stage::Flushed) return errorOf(EINVAL);
    // A rename replaces a link at the destination itself, never what it points to.
    if (::rename(copy.temporary.c_str(), copy.destination.c_str()) != 0) {
        const Status failed = lastError();
        ::unlink(copy.temporary.c_str());
        copy.stage = Copy::Stage::Failed;
        return failed;
    }
    copy.stage = Copy::Stage::Placed;
    return Status::success();
}

Status CopyBatch::finish() {
    std::vector<std::string> folders;
    for (const Copy& copy : copies_) {
        if (copy.stage != Copy::Stage::Placed) continue;
        const std::string folder = folderOf(copy.destination);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        if (Status s = syncPath(folder, O_RDONLY | O_DIRECTORY); !s.ok) return s;
    return Status::success();
}

void CopyBatch::discard() {
    for (Copy& copy : copies_) {
        if (copy.stage != Copy::Stage::Written && copy.stage != Copy::Stage::Flushed) continue;
        ::unlink(copy.temporary.c_str());
        copy.stage = Copy::Stage::Failed;
    }
}

Status flushToDisk(const std::string& name) {
    // The rename that put the file in place lives in its folder: both must be on
    // the disk before the file's other copy may go.
    const std::string target = linkTarget(name);
    if (Status s = syncPath(target, O_RDONLY); !s.ok) return s;
    return syncPath(folderOf(target), O_RDONLY | O_DIRECTORY);
}

std::vector<Status> flushToDisk(const std::vector<std::string>& names) {
    std::vector<Status> statuses(names.size());
    std::vector<std::pair<std::string, Status>> folders;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string folder = folderOf(linkTarget(names[i]));
        auto done = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
        if (done == folders.end()) {
            Status flushed;
            Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#if defined(__linux__)
            // One flush of the whole file system: thousands of maps cost one wait
            // for the disk, not one each; then the folder's own entries.
            if (!fd.valid() || ::syncfs(fd.get()) != 0 || ::fsync(fd.get()) != 0) flushed = lastError();
#else
            if (!fd.valid() || ::fsync(fd.get()) != 0) flushed = lastError();
#endif
            folders.emplace_back(folder, flushed);
            done = folders.end() - 1;
        }
        statuses[i] = done->second;
#if !defined(__linux__)
        if (statuses[i].ok) statuses[i] = syncPath(linkTarget(names[i]), O_RDONLY);
#endif
    }
    return statuses;
}

Status deleteFile(const std::string& name, const FileSnapshot* expected) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return errorOf(EISDIR);
    if (isReadOnly(st)) return errorOf(EACCES);
    if (expected != nullptr && (!S_ISREG(st.st_mode) || snapshotFrom(st) != *expected))
        return Status::failure(tr("It changed after it was compared with the installed map."));
    if (::unlink(name.c_str()) != 0) return lastError();
    if (::lstat(name.c_str(), &st) == 0) return Status::failure(tr("It is still there after it was deleted."));
    return Status::success();
}

EntryKind entryKind(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return EntryKind::Other;
}

bool isReadOnlyFile(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && isReadOnly(st);
}

bool changedJustNow(const FileState& state) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - state.changeTime < 2000000000;
}

std::optional<FileSnapshot> snapshotOf(const std::string& name, bool followLinks) {
    struct stat st {};
    if ((followLinks ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return snapshotFrom(st);
}

bool sameContent(const std::string& a, const std::string& b, SnapshotPair* seen) {
    Fd first(::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    Fd second(::open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat sa {}, sb {};
    if (!first.valid() || !second.valid() || ::fstat(first.get(), &sa) != 0 || ::fstat(second.get(), &sb) != 0)
        return false;
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return false;  // one file is not a copy of itself
    constexpr std::size_t kPiece = 64 << 10;
    const std::unique_ptr<char[]> x(new char[kPiece]), y(new char[kPiece]);
    for (;;) {
        const ssize_t n = ::read(first.get(), x.get(), kPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(n)) {
            const ssize_t m = ::read(second.get(), y.get() + got, static_cast<std::size_t>(n) - got);
            if (m < 0 && errno == EINTR) continue;
            if (m <= 0) return false;
            got += static_cast<std::size_t>(m);
        }
        if (std::memcmp(x.get(), y.get(), got) != 0) return false;
        if (n == 0) break;
    }
    char extra;
    if (::read(second.get(), &extra, 1) != 0) return false;
    // Neither may have changed while it was read: the bytes compared are of one state of each.
    struct stat aa {}, ab {};
    if (::fstat(first.get(), &aa) != 0 || ::fstat(second.get(), &ab) != 0 || !sameState(sa, aa) || !sameState(sb, ab))
        return false;
    if (seen != nullptr) *seen = {snapshotFrom(sa), snapshotFrom(sb)};
    return true;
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
        // A link could make any folder look like the game's.
        struct stat st {};
        return ::lstat((folder + "/" + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    });
}

FolderProblem folderProblem(const std::string& folder) {
    using Kind = FolderProblem::Kind;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {Kind::Missing, {}};
        return {Kind::CannotOpen, std::strerror(errno)};
    }
    if (!S_ISDIR(st.st_mode)) return {Kind::NotAFolder, {}};
    if (::access(folder.c_str(), X_OK) != 0) return {Kind::CannotOpen, std::strerror(errno)};
    return {Kind::CannotOpen, {}};
}

std::optional<std::int64_t> folderModificationTime(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool sameFileName(std::string_view a, std::string_view b) { return a == b; }

void removeLeftoverTemporaries(const std::string& folder) { removeStaleTemporaries(folder); }

std::string fileNameKey(std::string_view name) { return std::string(name); }

}  // namespace toravell
