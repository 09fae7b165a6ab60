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
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/places.h"
#include "platform/steam_libraries.h"
#include "platform/wildcard.h"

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

bool isFolder(const std::string& path) { return folderIdentity(path).has_value(); }

// The names of the folders in a folder (links to folders included), sorted.
std::vector<std::string> subfolders(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The folder's own listing says what most entries are; a link or an
        // entry of unknown kind takes a stat.
        if (entry->d_type == DT_DIR || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        isFolder(folder + "/" + name)))
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The entry of the folder named `name` without regard to ASCII letter case,
// the exact name first; nothing when there is none.
std::optional<std::string> entryIgnoringCase(const std::string& folder, const std::string& name) {
    if (isFolder(folder + "/" + name)) return name;
    for (const std::string& entry : subfolders(folder))
        if (sameNameIgnoringCase(entry, name)) return entry;
    return std::nullopt;
}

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
        if (const std::optional<Identity> id = folderIdentity(prefix); id && seen_.insert(*id).second)
            list_.push_back(prefix);
    }
    // A folder of prefixes, as Lutris, Heroic and Bottles keep them: each of its
    // folders is a prefix, or holds one a level down (~/Games/ut3/prefix).
    void addEach(const std::string& folder, bool alsoOneDown) {
        for (const std::string& name : subfolders(folder)) {
            const std::string entry = folder + "/" + name;
            if (isFolder(entry + "/drive_c")) {
                add(entry);
            } else if (alsoOneDown) {
                for (const std::string& inner : subfolders(entry))
                    if (isFolder(entry + "/" + inner + "/drive_c")) add(entry + "/" + inner);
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
        const std::string compatdata = library + "/steamapps/compatdata";
        for (const std::string& game : subfolders(compatdata)) prefixes.add(compatdata + "/" + game + "/pfx");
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

std::vector<std::string> documentsFolders() {
    std::vector<std::string> folders;
    std::set<Identity> seen;  // "My Documents" is often a link to "Documents"
    for (const std::string& prefix : winePrefixes(home())) {
        const std::optional<std::string> driveC = entryIgnoringCase(prefix, "drive_c");
        if (!driveC) continue;
        const std::string root = prefix + "/" + *driveC;
        const std::optional<std::string> users = entryIgnoringCase(root, "users");
        if (!users) continue;
        const std::string usersFolder = root + "/" + *users;
        for (const std::string& user : subfolders(usersFolder)) {
            const std::string userFolder = usersFolder + "/" + user;
            bool any = false;
            for (const char* documents : {"Documents", "My Documents"}) {
                const std::string folder = userFolder + "/" + documents;
                const std::optional<Identity> id = folderIdentity(folder);
                if (!id) continue;
                any = true;
                if (seen.insert(*id).second) folders.push_back(folder);
            }
            if (any) continue;
            // Named in another case by a tool or by hand: looked for only then.
            for (const char* documents : {"Documents", "My Documents"}) {
                const std::optional<std::string> name = entryIgnoringCase(userFolder, documents);
                if (!name) continue;
                const std::string folder = userFolder + "/" + *name;
                if (const std::optional<Identity> id = folderIdentity(folder); id && seen.insert(*id).second)
                    folders.push_back(folder);
            }
        }
    }
    return folders;
}

std::optional<std::string> findFolderIgnoringCase(const std::string& base, const std::vector<std::string>& names) {
    std::string exact = base;
    for (const std::string& name : names) exact += "/" + name;
    if (isFolder(exact)) return exact;  // the usual case: one stat
    std::string folder = base;
    for (const std::string& name : names) {
        const std::optional<std::string> entry = entryIgnoringCase(folder, name);
        if (!entry) return std::nullopt;
        folder += "/" + *entry;
    }
    return folder;
}

std::string programFile() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    return n <= 0 || static_cast<std::size_t>(n) >= sizeof path ? std::string() : std::string(path, static_cast<std::size_t>(n));
}

}  // namespace toravell
