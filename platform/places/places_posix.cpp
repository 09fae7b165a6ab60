// A player on Linux runs the game in a Wine prefix: ~/.wine, one of his own, a
// Lutris or Heroic one under ~/Games, a Bottles bottle, or Steam's Proton prefix
// in one of his Steam libraries (Steam itself plain, from Flatpak or from Snap).
// Each has a Windows user folder whose Documents may hold the game's.
//
// A player may have a thousand Proton prefixes and thousands of folders under
// ~/Games, and this runs before every start outside a Cache folder: plain POSIX
// calls, one stat where one tells, links resolved only by the system, and each
// folder that two roads lead to (~/.steam/steam is a link to a Steam root)
// visited once, told by its device and inode.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/places/places.h"
#include "platform/places/steam_libraries.h"
#include "platform/files/wildcard.h"

namespace toravell {

namespace {

using Identity = std::pair<dev_t, ino_t>;

// Steam's library list is a few kilobytes; anything much larger is not one.
constexpr off_t kLibraryListLimit = 1 << 20;

std::string home() {
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return {};
}

std::string dataHome(const std::string& home) {
    if (const char* d = std::getenv("XDG_DATA_HOME"); d != nullptr && *d == '/') return d;
    return home + "/.local/share";
}

std::optional<Identity> folderIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// An open folder: names are looked up relative to it, not walked again from the
// root for each, which is most of a lookup's cost in a deep home.
class Folder {
public:
    explicit Folder(const std::string& path) : fd_(::open(path.c_str(), kFlags)) {}
    Folder(const Folder& parent, const std::string& name)
        : fd_(parent.fd_ < 0 ? -1 : ::openat(parent.fd_, name.c_str(), kFlags)) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool open() const { return fd_ >= 0; }

    std::optional<Identity> identity() const {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
        return Identity{st.st_dev, st.st_ino};
    }

    bool holdsFolder(const std::string& name) const {
        struct stat st {};
        return fd_ >= 0 && ::fstatat(fd_, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
    }

    std::optional<Identity> identityOf(const std::string& name) const {
        struct stat st {};
        if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        return Identity{st.st_dev, st.st_ino};
    }

    // The names of the folders in it (links to folders included), sorted.
    // Read once per folder, straight from its descriptor.
    std::vector<std::string> subfolders() const {
        std::vector<std::string> names;
        if (fd_ < 0) return names;
        const auto take = [&](const char* entryName, unsigned char type) {
            const std::string name = entryName;
            if (name == "." || name == "..") return;
            // The listing says what most entries are; a link or an entry of
            // unknown kind takes a stat.
            if (type == DT_DIR || ((type == DT_LNK || type == DT_UNKNOWN) && holdsFolder(name))) names.push_back(name);
        };
#if defined(__linux__)
        alignas(8) char buffer[32768];
        for (;;) {
            const ssize_t n = ::getdents64(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                take(entry->d_name, entry->d_type);
                at += entry->d_reclen;
            }
        }
#else
        const int copy = ::dup(fd_);
        DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
        if (dir == nullptr) {
            if (copy >= 0) ::close(copy);
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) take(entry->d_name, entry->d_type);
        ::closedir(dir);
#endif
        std::sort(names.begin(), names.end());
        return names;
    }

    // The folder in it named `name` without regard to ASCII letter case, the
    // exact name first; nothing when there is none.
    std::optional<std::string> entryIgnoringCase(const std::string& name) const {
        if (holdsFolder(name)) return name;
        for (const std::string& entry : subfolders())
            if (sameNameIgnoringCase(entry, name)) return entry;
        return std::nullopt;
    }

private:
    static constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd_;
};

// Steam's list of its other libraries: read only when it is a regular file of
// a sane size. A FIFO would block the start and a link to /dev/zero never end.
std::string readLibraryList(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLibraryListLimit) {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            content.append(buffer, static_cast<std::size_t>(n));
            if (content.size() > static_cast<std::size_t>(kLibraryListLimit)) {
                content.clear();  // grew while we read it: not the file it was
                break;
            }
        }
    }
    ::close(fd);
    return content;
}

// The prefixes of this user, the most usual first, each once.
class Prefixes {
public:
    void add(const std::string& prefix) {
        const Folder folder(prefix);
        add(prefix, folder.identity());
    }
    void add(const std::string& prefix, std::optional<Identity> id) {
        if (id && seen_.insert(*id).second) list_.push_back(prefix);
    }
    // A folder of prefixes, as Lutris, Heroic and Bottles keep them: each of its
    // folders is a prefix, or holds one a level down (~/Games/ut3/prefix).
    void addEach(const std::string& path, bool alsoOneDown) {
        const Folder top(path);
        if (!top.open()) return;
        for (const std::string& name : top.subfolders()) {
            const Folder entry(top, name);
            if (!entry.open()) continue;
            const std::vector<std::string> inside = entry.subfolders();
            if (std::binary_search(inside.begin(), inside.end(), "drive_c")) {
                add(path + "/" + name, top.identityOf(name));
            } else if (alsoOneDown) {
                for (const std::string& inner : inside)
                    if (entry.holdsFolder(inner + "/drive_c")) add(path + "/" + name + "/" + inner);
            }
        }
    }
    const std::vector<std::string>& list() const { return list_; }

private:
    std::vector<std::string> list_;
    std::set<Identity> seen_;
};

// Steam keeps a Proton prefix per game in each library it knows.
void addProtonPrefixes(const std::string& home, Prefixes& prefixes) {
    const std::string data = dataHome(home);
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam";
    const std::string snap = home + "/snap/steam/common";
    const std::string roots[] = {home + "/.steam/steam",         data + "/Steam",
                                 home + "/.steam/root",          flatpak + "/.local/share/Steam",
                                 flatpak + "/data/Steam",        flatpak + "/.steam/steam",
                                 snap + "/.local/share/Steam",   snap + "/.steam/steam"};
    std::vector<std::string> libraries;
    std::set<Identity> seen;
    const auto addLibrary = [&](const std::string& library) {
        if (const std::optional<Identity> id = folderIdentity(library); id && seen.insert(*id).second)
            libraries.push_back(library);
    };
    for (const std::string& root : roots) {
        const std::size_t before = libraries.size();
        addLibrary(root);
        if (libraries.size() == before) continue;  // missing, or a root seen by another road
        for (const std::string& path : steamLibraryPaths(readLibraryList(root + "/steamapps/libraryfolders.vdf")))
            if (!path.empty() && path.front() == '/') addLibrary(path);
    }
    for (const std::string& library : libraries) {
        const std::string path = library + "/steamapps/compatdata";
        const Folder compatdata(path);
        for (const std::string& game : compatdata.subfolders())
            prefixes.add(path + "/" + game + "/pfx", compatdata.identityOf(game + "/pfx"));
    }
}

std::vector<std::string> winePrefixes(const std::string& home) {
    Prefixes prefixes;
    if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p != '\0') prefixes.add(p);
    if (home.empty()) return prefixes.list();
    prefixes.add(home + "/.wine");
    addProtonPrefixes(home, prefixes);
    prefixes.addEach(home + "/Games/Heroic/Prefixes/default", false);
    prefixes.addEach(home + "/Games/Heroic/Prefixes", false);
    prefixes.addEach(home + "/Games", true);
    prefixes.addEach(dataHome(home) + "/bottles/bottles", false);
    prefixes.addEach(home + "/.var/app/com.usebottles.bottles/data/bottles/bottles", false);
    return prefixes.list();
}

}  // namespace

// The folder in `parent` named `name`, or in another letter case when there is
// none of that exact name; unopened when there is neither.
std::unique_ptr<Folder> openIgnoringCase(const Folder& parent, const std::string& name, std::string& path) {
    auto folder = std::make_unique<Folder>(parent, name);
    if (folder->open()) {
        path += "/" + name;
        return folder;
    }
    for (const std::string& entry : parent.subfolders()) {
        if (!sameNameIgnoringCase(entry, name)) continue;
        path += "/" + entry;
        return std::make_unique<Folder>(parent, entry);
    }
    return folder;
}

std::vector<std::string> documentsFolders() {
    std::vector<std::string> folders;
    std::set<Identity> seen;  // "My Documents" is often a link to "Documents"
    const auto take = [&](const std::string& path, std::optional<Identity> id) {
        if (id && seen.insert(*id).second) folders.push_back(path);
    };
    for (const std::string& prefix : winePrefixes(home())) {
        // Wine's own spelling opens in one step; another is looked for only
        // when that fails.
        std::string usersPath = prefix + "/drive_c/users";
        std::unique_ptr<Folder> users = std::make_unique<Folder>(usersPath);
        if (!users->open()) {
            usersPath = prefix;
            const Folder prefixFolder(prefix);
            const std::unique_ptr<Folder> driveC = openIgnoringCase(prefixFolder, "drive_c", usersPath);
            users = openIgnoringCase(*driveC, "users", usersPath);
        }
        for (const std::string& user : users->subfolders()) {
            bool any = false;
            for (const std::string name : {"Documents", "My Documents"}) {
                const std::optional<Identity> id = users->identityOf(user + "/" + name);
                any = any || id.has_value();
                take(usersPath + "/" + user + "/" + name, id);
            }
            if (any) continue;
            // Named in another case by a tool or by hand: looked for only then.
            const Folder userFolder(*users, user);
            for (const char* name : {"Documents", "My Documents"}) {
                if (const std::optional<std::string> found = userFolder.entryIgnoringCase(name))
                    take(usersPath + "/" + user + "/" + *found, userFolder.identityOf(*found));
            }
        }
    }
    return folders;
}

std::optional<std::string> findFolderIgnoringCase(const std::string& base, const std::vector<std::string>& names) {
    // The base opened once: the exact names are then one short lookup from it,
    // and a walk in another case starts from it too.
    auto folder = std::make_unique<Folder>(base);
    if (!folder->open()) return std::nullopt;
    std::string exact;
    for (const std::string& name : names) exact += (exact.empty() ? "" : "/") + name;
    if (folder->holdsFolder(exact)) return base + "/" + exact;  // the usual case
    std::string path = base;
    for (const std::string& name : names) {
        std::optional<std::string> entry;
        for (const std::string& e : folder->subfolders()) {
            if (e == name) {
                entry = e;
                break;
            }
            if (!entry && sameNameIgnoringCase(e, name)) entry = e;
        }
        if (!entry) return std::nullopt;
        path += "/" + *entry;
        folder = std::make_unique<Folder>(*folder, *entry);
    }
    return path;
}

std::string programFile() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
    return std::string(path, static_cast<std::size_t>(n));
}

}  // namespace toravell
