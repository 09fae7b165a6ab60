// The one rule of "installed", for the list's marks, the installer and the
// emptier: a map is installed when the custom maps folder holds its file,
// "<map name>.ut3" in any letter case (as the game under Windows, Wine or
// Proton finds it), and that file is another file than the map's cache file
// (not one file under two names) holding the same bytes. A long list is marked
// by name alone, from one listing of the folder. A package a map needs is
// installed by the same rule, as "<Name>.upk", or "<Name>.u" when it holds script.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/identity.h"

namespace toravell {

// The name of the file a map is installed as.
std::string mapFileName(std::string_view mapName);

// The name of the file a package is installed as.
std::string packageFileName(std::string_view packageName, bool script);

// The endings of installed packages' files: content, then script.
inline constexpr std::string_view kPackageFileEnding = ".upk";
inline constexpr std::string_view kScriptPackageFileEnding = ".u";

// Whether `installed` is an installed copy of `cacheFile`: another file with the
// same bytes, compared now. `seen` receives both as compared (neither changed
// meanwhile).
bool isInstalledCopy(const std::string& cacheFile, const std::string& installed, SnapshotPair* seen = nullptr);

// The files of the custom maps folder by name without regard to letter case,
// from one listing: where a map's file is, whatever the case of its name, with
// no listing per map (a long list, an install of thousands of maps).
class InstalledFiles {
public:
    explicit InstalledFiles(std::string folder);
    bool empty() const { return byFoldedName_.empty(); }
    // The path of the folder's file of that name in any letter case: an existing
    // file of another case is the map's file, never a second one beside it. The
    // name as given when there is none.
    std::string pathOf(std::string_view fileName) const;
    // Whether a map's file is there; `buffer` serves every call, so that marking a
    // long list allocates nothing per map.
    bool holdsMap(std::string_view mapName, std::string& buffer) const;

private:
    std::string folder_;
    std::unordered_map<std::string, std::string> byFoldedName_;
};

}  // namespace toravell
