// Which file a name is, whether two files hold the same bytes, and deleting
// only what was checked.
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
#include "translation/translation.h"

namespace toravell {

Status deleteFile(const std::string& name, const FileSnapshot* expected) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return errorOf(EISDIR);
    // unlink() asks for write permission on the folder, not on the file, so without this test a
    // read-only file would go too.
    if (isReadOnly(st)) return errorOf(EACCES);
    // With `expected`, a link is refused even when it leads to that very file, since lstat()
    // describes the link.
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
    // The window is two seconds in nanoseconds: a change 1.5 s ago gives 1500000000 and true, one
    // exactly 2 s ago gives false. A change time ahead of the clock gives a negative difference
    // and counts as just now.
    return nanoseconds(now) - state.changeTime < 2000000000;
}

std::optional<FileSnapshot> snapshotOf(const std::string& name, bool followLinks) {
    struct stat st {};
    if ((followLinks ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return snapshotFrom(st);
}

bool sameContent(const std::string& a, const std::string& b, SnapshotPair* seen) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps a pipe without a writer from
    // holding it up. The kind is tested afterwards on the descriptors, so the files tested are the
    // ones read.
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
            // A read may bring less than asked: when n is 65536 and this one gives 40000, the next
            // asks for the other 25536, placed behind them. An end before n bytes means the
            // contents differ.
            const ssize_t m = ::read(second.get(), y.get() + got, static_cast<std::size_t>(n) - got);
            if (m < 0 && errno == EINTR) continue;
            if (m <= 0) return false;
            got += static_cast<std::size_t>(m);
        }
        if (std::memcmp(x.get(), y.get(), got) != 0) return false;
        if (n == 0) break;
    }
    char extra;
    // The first file is at its end here; the second must be too, or it has grown since the sizes
    // were compared.
    if (::read(second.get(), &extra, 1) != 0) return false;
    // Neither may have changed while it was read: the bytes compared are of one state of each.
    struct stat aa {}, ab {};
    if (::fstat(first.get(), &aa) != 0 || ::fstat(second.get(), &ab) != 0 || !sameState(sa, aa) || !sameState(sb, ab))
        return false;
    if (seen != nullptr) *seen = {snapshotFrom(sa), snapshotFrom(sb)};
    return true;
}

std::optional<FileIdentity> fileIdentity(const std::string& name) {
    struct stat st {};
    // stat() follows links, so a link shares its target's identity and a dangling one has none.
    // Inode numbers repeat across devices, hence the pair.
    if (::stat(name.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace toravell
