// A player on Linux runs the game in a Wine prefix: ~/.wine, one of his own, a
// Lutris one under ~/Games, or Steam's Proton prefix in one of his Steam
// libraries. Each has a Windows user folder whose Documents may hold the game's.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/places.h"
#include "platform/steam_libraries.h"

namespace toravell {

namespace {

namespace fs = std::filesystem;

fs::path home() {
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return {};
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<fs::path> subfolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isFolder(it->path())) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string readSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The Wine prefixes of this user, the most usual first.
std::vector<fs::path> winePrefixes(const fs::path& home) {
    std::vector<fs::path> prefixes;
    if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p != '\0') prefixes.emplace_back(p);
    prefixes.push_back(home / ".wine");

    // Steam keeps a Proton prefix per game in each library it knows.
    std::vector<fs::path> libraries;
    for (const fs::path& steam : {home / ".steam" / "steam", home / ".local" / "share" / "Steam"}) {
        libraries.push_back(steam);
        for (const std::string& path : steamLibraryPaths(readSmallFile(steam / "steamapps" / "libraryfolders.vdf")))
            libraries.emplace_back(path);
    }
    for (const fs::path& library : libraries)
        for (const fs::path& game : subfolders(library / "steamapps" / "compatdata")) prefixes.push_back(game / "pfx");

    for (const fs::path& game : subfolders(home / "Games")) prefixes.push_back(game);
    return prefixes;
}

}  // namespace

std::vector<std::string> documentsFolders() {
    std::vector<std::string> folders;
    std::set<fs::path> seen;  // ~/.steam/steam is usually a link to ~/.local/share/Steam
    for (const fs::path& prefix : winePrefixes(home())) {
        for (const fs::path& user : subfolders(prefix / "drive_c" / "users")) {
            for (const char* documents : {"Documents", "My Documents"}) {
                const fs::path folder = user / documents;
                std::error_code error;
                const fs::path real = fs::canonical(folder, error);
                if (error || !isFolder(real) || !seen.insert(real).second) continue;
                folders.push_back(folder.string());
            }
        }
    }
    return folders;
}

std::string programFile() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace toravell
