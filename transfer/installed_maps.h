// The one rule of "installed", for the list's marks, the installer and the
// emptier: a map is installed when the custom maps folder holds its file,
// "<map name>.ut3", and that file is another file than the map's cache file
// (not one file under two names) holding the same bytes. A long list is marked
// by name alone, without regard to letter case, from one listing of the folder.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/files/identity.h"

namespace toravell {

// The file a map is installed as in the folder.
std::string installedMapFile(const std::string& folder, std::string_view mapName);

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
