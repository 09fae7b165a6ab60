// Installing maps from the Cache folder (the working folder) into the custom maps
// folder, and emptying the Cache folder: the work behind the main window's
// buttons and the command line. Headless.
#pragma once

#include <functional>
#include <optional>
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
    bool skipped = false;  // its cache file is gone: nothing to install, and no failure
};

// A map this install wrote and flushed: while its cache file stays as it was
// copied, that file may go without comparing the two again.
struct InstalledCopy {
    std::string key;
    std::string mapName;
    FileState source;
    std::optional<FileIdentity> written;
    std::string destination;
};

// A file that emptying left in the Cache folder, and why.
struct StayedFile {
    std::string name;
    std::string reason;
};

// What emptying the Cache folder did.
struct EmptyReport {
    std::size_t deleted = 0;  // the cache files of installed maps, links, and ini files when nothing went to the trash
    std::size_t trashed = 0;  // moved to the system's trash
    std::vector<StayedFile> stayed;

    bool emptied() const { return stayed.empty(); }
};

using EmptyCache = std::function<EmptyReport(const std::vector<InstalledCopy>& justInstalled)>;

struct InstallReport {
    std::vector<MapOutcome> outcomes;  // one per map, in order
    std::optional<EmptyReport> emptying;  // when the Cache folder was emptied afterwards

    bool allInstalled() const;  // skipped maps count as no failure
    std::vector<MapOutcome> failed() const;
};

// Copies each map's cache file <key>.uxx into the custom maps folder as
// <map name>.ut3, reading the folder anew from the settings file before each
// map. A map whose names are not plain file names, whose cache file is no regular
// file, or whose destination another map of this install already took, is not
// copied and is reported; with `skipMissing`, a map whose cache file is gone is
// reported as skipped. When `emptyAfter` is set and no map failed, the maps are
// forced to the disk and then `emptyCache` runs; after any failure the Cache
// folder is kept. Raises, and copies no further map, when the settings cannot be
// read or hold no absolute folder, and instead of emptying a folder that is not
// the game's Cache folder.
InstallReport installMaps(const std::vector<CachedMap>& maps, bool emptyAfter, const EmptyCache& emptyCache,
                          bool skipMissing = false);

// Empties the working folder of its cache files (*.uxx), then of its ini files
// (*.ini). A cache file is deleted outright only when the index, read now, names
// it as the cache file of a map whose <map name>.ut3 in the custom maps folder
// holds the same bytes (or one of `justInstalled`, unchanged since); a link is
// removed itself; every other cache file goes to the system's trash. Where
// anything went to the trash or stayed, the ini files go to the trash too, so
// the trash holds a cache that is whole again when restored. What no trash takes,
// a read-only file, and on Windows a link, stays. Raises, and touches nothing,
// when the working folder is not the game's Cache folder.
EmptyReport emptyCacheFiles(const std::vector<InstalledCopy>& justInstalled = {});

// The error box's text for the maps that were not installed.
std::string notInstalledText(const std::vector<MapOutcome>& failed, bool cacheKept);

// What to tell the user about files that emptying left in the Cache folder.
std::string stayedText(const EmptyReport& report);

}  // namespace toravell
