#include "transfer/installed_maps.h"

#include "platform/files/folder_entries.h"
#include "platform/files/folders.h"
#include "platform/files/wildcard.h"

namespace toravell {

namespace {
constexpr std::string_view kMapFileEnding = ".ut3";
}  // namespace

std::string installedMapFile(const std::string& folder, std::string_view mapName) {
    std::string file = folder;
    file += kFolderSeparator;
    file += mapName;
    file += kMapFileEnding;
    return file;
}

std::string installedPackageFile(const std::string& folder, std::string_view packageName, bool script) {
    std::string file = folder;
    file += kFolderSeparator;
    file += packageName;
    file += script ? kScriptPackageFileEnding : kPackageFileEnding;
    return file;
}

std::vector<std::string> installedPackageFiles(const std::string& folder, std::string_view packageName) {
    return {installedPackageFile(folder, packageName, false), installedPackageFile(folder, packageName, true)};
}

bool isInstalledCopy(const std::string& cacheFile, const std::string& installed, SnapshotPair* seen) {
    return sameContent(cacheFile, installed, seen);
}

InstalledMapNames::InstalledMapNames(const std::string& folder) {
    for (const std::string& name : namesEndingWith(folder, kMapFileEnding)) folded_.insert(foldedName(name));
}

bool InstalledMapNames::contains(std::string_view mapName, std::string& buffer) const {
    buffer.assign(mapName);
    buffer += kMapFileEnding;
    foldName(buffer);
    return folded_.count(buffer) != 0;
}

}  // namespace toravell
