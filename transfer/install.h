// Installing maps from the Cache folder (the working folder) into the custom maps
// folder: the work behind the install button and the command line. Emptying
// the Cache folder afterwards follows the rule of transfer/cache_emptier.h.
// Headless.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "transfer/cache_emptier.h"
#include "transfer/work.h"

namespace toravell {

// A map of the cache index: its name, and the key that names its cache file.
struct CachedMap {
    std::string mapName;
    std::string key;
};

enum class MapResult {
    Installed,         // copied into the custom maps folder
    AlreadyInstalled,  // its <map name>.ut3 held the same bytes already: not copied again
    Skipped,           // its cache file is gone: nothing to install, and no failure
    NotInstalled,      // see the reason
    OlderVersion,      // another line of the index names the same map with a newer cache file, which
                       // is the map: this one is passed over (the reason is its cache file's name)
};

struct MapOutcome {
    std::string mapName;
    std::string destination;
    MapResult result = MapResult::NotInstalled;
    std::string reason;            // why it was skipped or not installed
    bool replacedToTrash = false;  // the file of its name, with other bytes, went to the trash first

    bool ok() const { return result != MapResult::NotInstalled; }
};

enum class PackageResult {
    Installed,         // copied beside the map
    AlreadyInstalled,  // its file held the same bytes already
    NotInCache,        // Cache.ini names it, but its cache file is not there
    Unreadable,        // its cache file is no package the reader can read: see the reason
    NotInstalled,      // see the reason
};

// A package that a map of the install needs and the Cache folder holds (or
// that Cache.ini names), reported once however many maps need it.
struct PackageOutcome {
    std::string packageName;
    std::string mapName;  // the first map of the install that needs it
    std::string destination;  // its cache file, when it cannot be read
    PackageResult result = PackageResult::NotInstalled;
    std::string reason;
    bool replacedToTrash = false;

    bool ok() const { return result == PackageResult::Installed || result == PackageResult::AlreadyInstalled; }
};

// How the Cache folder is emptied after an install: emptyCacheFiles, or the
// window's own operation that calls it.
using EmptyOperation = std::function<EmptyReport(const std::vector<InstalledCopy>& justInstalled, const WorkSteps&)>;

struct InstallOptions {
    bool emptyAfter = false;   // empty the Cache folder when every map was installed
    bool skipMissing = false;  // a map whose cache file is gone is skipped, not a failure
    EmptyOperation empty = emptyCacheFiles;
};

struct InstallReport {
    std::vector<MapOutcome> outcomes;   // one per map reached, in order
    std::vector<InstalledCopy> copies;  // what emptying may rely on: the maps' and the packages'
    std::vector<PackageOutcome> packages;  // the packages the maps need, in the order first needed
    bool stopped = false;               // asked to stop: the maps after the last outcome were not reached
    std::optional<EmptyReport> emptying;  // when the Cache folder was emptied afterwards

    // Every map installed, found installed or skipped, and none left unreached.
    bool allInstalled() const;
    std::vector<MapOutcome> failed() const;
    std::size_t count(MapResult result) const;
};

// Copies each map's cache file <key>.uxx into the custom maps folder as
// <map name>.ut3, and with each map the packages it needs that the Cache
// folder holds (see catalogue/map_needs.h), as <Name>.upk or <Name>.u, by the
// same rules; a package that is missing or cannot be read never keeps its map
// from installing, and is reported. The settings are read anew before each map. A map whose
// <map name>.ut3 holds the same bytes already is not copied again; one whose
// file of that name holds other bytes replaces it, the old file going to the
// trash first (a file the trash does not take is kept, and the map not
// installed). A map whose names are not plain file names, whose cache file is no
// regular file, or whose destination another map of this install already took,
// is not installed and is reported. Copies are made whole and put on the disk
// before they take their names, many at a time. Stops between two maps when
// `work` asks; the maps not reached are not reported. With `emptyAfter`, once
// every map was installed and nothing asked to stop, the Cache folder is emptied.
// Raises, and installs no further map, when the settings cannot be read or name
// no absolute folder, and instead of emptying a folder that is not the game's
// Cache folder.
InstallReport installMaps(const std::vector<CachedMap>& maps, const InstallOptions& options, const WorkSteps& work = {});

// What the result messages add about the packages the maps need: how many were
// installed, one line for each that is missing or was not installed; empty
// when no map needed one from the Cache folder.
std::string packagesText(const InstallReport& report);
// "Also installed 3 packages that these maps need."
std::string alsoInstalledText(std::size_t count);
// The line about one package that is missing or was not installed.
std::string packageProblemText(const PackageOutcome& package);

// The error box's text for the maps that were not installed.
std::string notInstalledText(const std::vector<MapOutcome>& failed, bool cacheKept);

}  // namespace toravell
