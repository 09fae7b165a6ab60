// The freedesktop.org Trash, written out here as its standard lays it out: the
// home trash, or the top-directory trash of the file's mount. (GIO's
// g_file_trash does the same with some twenty calls to the system for each
// file; an install that replaces thousands of maps trashes thousands of files.)
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/files/folder_entries.h"
#include "platform/files/posix_file_helpers.h"
#include "platform/trash/trash.h"
#include "translation/translation.h"

namespace toravell {

namespace {

// The file's absolute path, its own name not resolved: a link is trashed itself.
std::string absolutePath(const std::string& name) {
    char resolved[PATH_MAX];
    const std::string folder = folderOf(name);
    // A bare name (the emptying of the working folder) needs only the working
    // folder; an absolute folder (the custom maps folder) is resolved once.
    static std::mutex mutex;
    static std::map<std::string, std::string> resolvedFolders;
    std::string absolute;
    if (folder == ".") {
        if (::getcwd(resolved, sizeof resolved) == nullptr) return {};
        absolute = resolved;
    } else {
        const std::lock_guard lock(mutex);
        auto known = folder.front() == '/' ? resolvedFolders.find(folder) : resolvedFolders.end();
        if (known == resolvedFolders.end()) {
            if (::realpath(folder.c_str(), resolved) == nullptr) return {};
            known = folder.front() == '/' ? resolvedFolders.emplace(folder, resolved).first
                                          : resolvedFolders.end();
            absolute = resolved;
        } else {
            absolute = known->second;
        }
    }
    return (absolute == "/" ? "" : absolute) + "/" + baseName(name);
}

bool makeFolders(const std::string& path);

// The file system of the home trash's folder, made when missing; looked at once.
std::optional<dev_t> dataHomeDevice(const std::string& dataHome) {
    static std::mutex mutex;
    static std::map<std::string, dev_t> known;
    const std::lock_guard lock(mutex);
    if (const auto found = known.find(dataHome); found != known.end()) return found->second;
    struct stat home {};
    if (!makeFolders(dataHome) || ::stat(dataHome.c_str(), &home) != 0) return std::nullopt;
    return known.emplace(dataHome, home.st_dev).first->second;
}

// The trash folders found ready in this run, checked once rather than for
// every file (and checked again should one go meanwhile).
std::mutex readyMutex;
std::set<std::string> readyTrashes;

// A folder of the trash that is ours: made when missing (only we may enter
// it), never a link, owned by us.
bool ownFolder(const std::string& path) {
    const bool made = ::mkdir(path.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // A new folder's entry on the disk too: a file kept in the trash lives in it.
    if (made) {
        const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return true;
}

bool makeFolders(const std::string& path) {
    if (path.empty() || path == "/") return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!makeFolders(folderOf(path))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The Path key's value: the path's bytes, those outside a URI path's plain
// characters written as %XX.
std::string escapedPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.!~*'()", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name a file takes in the trash: its own, or with the number n > 1 when
// that is taken. The info file's name adds ".trashinfo", and both must fit in
// one name of the file system: a longer name is cut at a character's start and
// keeps its extension, with "~n" to tell it from the name cut so, as desktop
// trashes do. The info file keeps the whole original path.
std::string trashName(const std::string& base, int n) {
    constexpr std::size_t kLongest = NAME_MAX - sizeof ".trashinfo" + 1;
    const std::string whole = n == 1 ? base : base + "." + std::to_string(n);
    if (whole.size() <= kLongest) return whole;
    const std::size_t dot = base.rfind('.');
    const std::string extension =
        dot != std::string::npos && dot > 0 && base.size() - dot <= 16 ? base.substr(dot) : std::string();
    const std::string suffix = "~" + std::to_string(n) + extension;
    std::size_t cut = std::min(base.size() - extension.size(), kLongest - suffix.size());
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;  // within a UTF-8 character
    return base.substr(0, cut) + suffix;
}

// Puts what a second name in the trash depends on on the disk: the info file,
// and the entries of both trash folders. Some file systems (btrfs) would
// otherwise let a later rename elsewhere reach the disk first.
bool flushKept(int infoFd, const std::string& trash) {
    if (::fsync(infoFd) != 0) return false;
    for (const char* folder : {"/files", "/info"}) {
        const int fd = ::open((trash + folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = fd >= 0 && ::fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0) ::close(fd);
        errno = error;
        if (!flushed) return false;
    }
    return true;
}

// Moves the file into the trash folder `trash`; `recorded` is the path its
// info file names (absolute, or relative to a top directory). With `keep` the
// trash gets a second link to the file, which stays where it is, and that link
// and its info file are on the disk before this returns: the file's own name
// is about to be taken by a rename that must not outlive them.
Status moveInto(const std::string& trash, const std::string& path, const std::string& recorded, bool keep,
                bool checked = false) {
    {
        const std::lock_guard lock(readyMutex);
        if (checked || readyTrashes.count(trash) == 0) {
            if (!ownFolder(trash) || !ownFolder(trash + "/files") || !ownFolder(trash + "/info"))
                return Status::failure(fill(tr("The trash folder %1 cannot be used."), trash));
            readyTrashes.insert(trash);
            checked = true;
        }
    }
    const std::string base = baseName(path);
    for (int n = 1; n < 10000; ++n) {
        const std::string name = trashName(base, n);
        const std::string info = trash + "/info/" + name + ".trashinfo";
        const std::string target = trash + "/files/" + name;
        // The info file, made first and exclusively, reserves the name.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0 && errno == ENOENT && !checked) return moveInto(trash, path, recorded, keep, true);  // gone meanwhile
        if (fd < 0) return errorOf(errno);
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) {  // left by something else
            ::close(fd);
            ::unlink(info.c_str());
            continue;
        }
        const std::string text =
            "[Trash Info]\nPath=" + escapedPath(recorded) + "\nDeletionDate=" + deletionDate() + "\n";
        // A move is not flushed: a crash leaves at worst a file in the trash with
        // an empty info file, or an info file with no file; never a file lost.
        const bool written = writeAll(fd, text.data(), text.size());
        int error = errno;
        bool placed = false, linked = false;
        if (written && keep && ::link(path.c_str(), target.c_str()) == 0) {
            placed = linked = true;
        } else if (written && (!keep || errno == EPERM || errno == ENOTSUP || errno == EMLINK) &&
                   ::rename(path.c_str(), target.c_str()) == 0) {
            // A file system without hard links (FAT on a memory stick) can only move it.
            placed = true;
        } else if (written) {
            error = errno;
        }
        if (placed && (!keep || flushKept(fd, trash))) {
            ::close(fd);
            return Status::success();
        }
        if (placed) {
            error = errno;
            // Not on the disk: the file stays as it is, and the trash as it was.
            if (linked) ::unlink(target.c_str());
            else ::rename(target.c_str(), path.c_str());
        }
        ::close(fd);
        ::unlink(info.c_str());
        return errorOf(error);
    }
    return Status::failure(tr("The trash holds too many files of that name."));
}

}  // namespace

Status moveToFreedesktopTrash(const std::string& name, const std::string& dataHome, bool keep) {
    const std::string path = absolutePath(name);
    struct stat file {};
    if (path.empty() || ::lstat(path.c_str(), &file) != 0) return errorOf(errno ? errno : ENOENT);
    if (S_ISDIR(file.st_mode)) return errorOf(EISDIR);

    // The home trash, when the file is on its file system: a rename never
    // crosses file systems, and a copy is not what trashing means.
    if (!dataHome.empty() && dataHome.front() == '/') {
        if (const std::optional<dev_t> home = dataHomeDevice(dataHome); home && *home == file.st_dev)
            return moveInto(dataHome + "/Trash", path, path, keep);
    }

    // Else the top directory of the file's mount.
    std::string top = folderOf(path);
    while (top != "/") {
        struct stat parent {};
        if (::stat(folderOf(top).c_str(), &parent) != 0 || parent.st_dev != file.st_dev) break;
        top = folderOf(top);
    }
    const std::string uid = std::to_string(::getuid());
    const std::string relative = path.substr(top == "/" ? 1 : top.size() + 1);
    const std::string prefix = top == "/" ? "" : top;
    // An administrator's shared $topdir/.Trash counts only when it is a real
    // folder with the sticky bit; otherwise our own $topdir/.Trash-$uid.
    struct stat shared {};
    if (::lstat((prefix + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
        const Status s = moveInto(prefix + "/.Trash/" + uid, path, relative, keep);
        if (s.ok) return s;
    }
    return moveInto(prefix + "/.Trash-" + uid, path, relative, keep);
}

namespace {

Status toSystemTrash(const std::string& name, bool keep) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return errorOf(errno);
    if (!S_ISREG(st.st_mode)) return Status::failure(tr("Only a file goes to the trash."));
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = dataHome != nullptr && dataHome[0] == '/' ? dataHome
                         : home != nullptr && home[0] == '/'      ? std::string(home) + "/.local/share"
                                                                  : std::string();
    return moveToFreedesktopTrash(name, folder, keep);
}

}  // namespace

Status moveToSystemTrash(const std::string& name) { return toSystemTrash(name, false); }

Status keepInSystemTrash(const std::string& name) { return toSystemTrash(name, true); }

}  // namespace toravell
