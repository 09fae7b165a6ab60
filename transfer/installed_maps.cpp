/*
 * Builds the file names that maps and packages are installed under, and looks them up in a listing
 * of the folder taken once, at construction, so a file added later goes unseen until a new object
 * is made.
 */
#include "transfer/installed_maps.h"

#include "platform/files/folder_entries.h"
#include "platform/files/folders.h"
#include "platform/files/wildcard.h"

namespace toravell {

std::string mapFileName(std::string_view mapName) {
    std::string name(mapName);
    name += ".ut3";
    return name;
}

std::string packageFileName(std::string_view packageName, bool script) {
    std::string name(packageName);
    name += script ? kScriptPackageFileEnding : kPackageFileEnding;
    return name;
}

bool isInstalledCopy(const std::string& cacheFile, const std::string& installed, SnapshotPair* seen) {
    return sameContent(cacheFile, installed, seen);
}

InstalledFiles::InstalledFiles(std::string folder) : folder_(std::move(folder)) {
    for (std::string& name : namesEndingWith(folder_, "")) {
        std::string folded = foldedName(name);
        byFoldedName_.emplace(std::move(folded), std::move(name));  // the first of two case twins stands
    }
}

std::string InstalledFiles::pathOf(std::string_view fileName) const {
    std::string path = folder_;
    path += kFolderSeparator;
    // With DM-A.ut3 listed, a request for dm-a.ut3 gives the path ending in DM-A.ut3.
    const auto found = byFoldedName_.find(foldedName(fileName));
    if (found != byFoldedName_.end()) path += found->second;
    else path += fileName;
    return path;
}

bool InstalledFiles::holdsMap(std::string_view mapName, std::string& buffer) const {
    // Spells out mapFileName's result in the caller's buffer; both endings must stay alike, and
    // the folding must match that of the keys, or installed maps are missed.
    buffer.assign(mapName);
    buffer += ".ut3";
    foldName(buffer);
    return byFoldedName_.count(buffer) != 0;
}

}  // namespace toravell
