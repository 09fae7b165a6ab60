// The one rule of "installed", for the list's marks, the installer and the
// emptier: a map is installed when the custom maps folder holds its file,
// "<map name>.ut3", and that file is another file than the map's cache file
// (not one file under two names) holding the same bytes. A long list is marked
// by name alone, without regard to letter case, from one listing of the folder.
// A package a map needs is installed by the same rule, as "<Name>.upk", or
// "<Name>.u" when it holds script.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/files/identity.h"

namespace toravell {

// The file a map is installed as in the folder.
std::string installedMapFile(const std::string& folder, std::string_view mapName);

// The file a package is installed as in the folder.
std::string installedPackageFile(const std::string& folder, std::string_view packageName, bool script);
// Both files a package may be installed as, for whoever has not read it.
std::vector<std::string> installedPackageFiles(const std::string& folder, std::string_view packageName);
// The endings of installed packages' files: content, then script.
inline constexpr std::string_view kPackageFileEnding = ".upk";
inline constexpr std::string_view kScriptPackageFileEnding = ".u";

// Whether `installed` is an installed copy of `cacheFile`: another file with the
// same bytes, compared now. `seen` receives both as compared (neither changed
// meanwhile).
bool isInstalledCopy(const std::string& cacheFile, const std::string& installed, SnapshotPair* seen = nullptr);

// The maps a folder holds, by name without regard to letter case, from one
// listing: a look-up per map would cost a long list its quick start.
class InstalledMapNames {
public:
    explicit InstalledMapNames(const std::string& folder);
    bool empty() const { return folded_.empty(); }
    // `buffer` serves every call: no allocation per map.
    bool contains(std::string_view mapName, std::string& buffer) const;

private:
    std::unordered_set<std::string> folded_;
};

}  // namespace toravell
