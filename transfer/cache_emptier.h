// Emptying the Cache folder (the working folder), and the one rule of what it
// may destroy: a cache file is deleted outright only when its map (or the
// package a map needs) is installed with the same bytes, and only once that
// installed copy is on the disk;
// every other file goes to the system's trash; what no trash takes stays, and
// is reported. Headless.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "transfer/work.h"

namespace toravell {

// What an install learned of a map (or a package a map needs) that is now
// installed: which cache file it copied (or compared) and which file holds the
// map, each as it was then.
struct InstalledCopy {
    std::string key;
    std::string mapName;  // a package's name, for a package
    FileSnapshot cacheFile;
    std::string destination;
    FileSnapshot installed;
    bool durable = false;  // the install put the map and its folder entry on the disk
};

// A file that emptying left in the Cache folder, and why.
struct StayedFile {
    std::string name;
    std::string reason;
};

// What emptying the Cache folder did.
struct EmptyReport {
    std::size_t installedDeleted = 0;  // cache files of installed maps and packages
    std::size_t otherDeleted = 0;      // the index once every map was installed, and links
    std::size_t trashed = 0;           // moved to the system's trash
    std::vector<StayedFile> stayed;
    bool stopped = false;  // asked to stop before the end

    bool emptied() const { return stayed.empty() && !stopped; }
};

// Empties the working folder of its cache files (*.uxx), then of its ini files
// (*.ini). A cache file is deleted only when the index, read now, names it as
// the cache file of a map whose <map name>.ut3 in the custom maps folder holds
// the same bytes, or of a package (a line that is no map) whose <Name>.upk or
// <Name>.u there does: one of `justInstalled` when neither file changed since, or
// compared byte for byte now; and only after that copy is on the disk. A link
// is removed itself (on Windows it stays). Every other cache file goes to the
// system's trash. Cache.ini stays while any cache file stays beside it; it is
// deleted when every cache file was an installed map's, and goes to the trash
// otherwise; every other ini file goes to the trash. What no trash takes, and a
// read-only file, stays. Raises, and touches nothing, when the working folder is
// not the game's Cache folder.
EmptyReport emptyCacheFiles(const std::vector<InstalledCopy>& justInstalled = {}, const WorkSteps& work = {});

// What to tell the user about the files that emptying left in the Cache folder.
std::string stayedText(const EmptyReport& report);

// One line of what emptying did with the files: deleted because installed,
// moved to the trash, kept.
std::string emptyCountsText(const EmptyReport& report);

// A line of a list of names, each with why it is there ("DM-Arena: It is
// read-only."): of the files that stayed, of the maps not installed.
std::string nameAndReason(const std::string& name, const std::string& reason);

}  // namespace toravell
