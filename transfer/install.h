// Installing maps from the Cache folder (the working folder) into the custom maps
// folder, and emptying the Cache folder: the work behind the main window's
// buttons and the command line. Headless.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace toravell {

// A map of the cache index: its name, and the key that names its cache file.
struct CachedMap {
    std::string mapName;
    std::string key;
};

struct MapOutcome {
    std::string mapName;
    std::string destination;
    Status status;
};

struct InstallReport {
    std::vector<MapOutcome> outcomes;  // one per map, in order
    bool emptied = false;              // the Cache folder was emptied afterwards

    bool allInstalled() const;
    std::vector<MapOutcome> failed() const;
};

// Copies each map's cache file <key>.uxx into the custom maps folder as
// <map name>.ut3, reading the folder anew from the settings file before each
// map. A map whose names are not plain file names, whose cache file is no regular
// file, or whose destination another map of this install already took, is not
// copied and is reported. When `emptyAfter` is set and every map was installed,
// the maps are forced to the disk and then `emptyCache` runs; after any failure
// the Cache folder is kept. Raises, and copies no further map, when the settings
// cannot be read or hold no absolute folder, and instead of emptying a folder
// that is not the game's Cache folder.
InstallReport installMaps(const std::vector<CachedMap>& maps, bool emptyAfter, const std::function<void()>& emptyCache);

// Deletes the cache files (*.uxx) and then the ini files (*.ini) of the working
// folder; what cannot be deleted stays. Raises, and deletes nothing, when the
// working folder is not the game's Cache folder.
void deleteCacheFiles();

// The error box's text for the maps that were not installed.
std::string notInstalledText(const std::vector<MapOutcome>& failed, bool cacheKept);

}  // namespace toravell
