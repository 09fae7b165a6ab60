#include "catalogue/cache_folder.h"

#include <string_view>

#include "catalogue/cache_index.h"
#include "config/remembered_cache_folder.h"
#include "platform/files/files.h"
#include "platform/places/places.h"
#include "platform/files/wildcard.h"
#include "translation/translation.h"

namespace toravell {

namespace {

bool isSeparator(char c) { return c == '/' || c == kFolderSeparator; }

// The last component of a path, taken off it.
std::string_view takeLastName(std::string_view& path) {
    while (!path.empty() && isSeparator(path.back())) path.remove_suffix(1);
    std::size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    std::string_view name = path.substr(start);
    path = path.substr(0, start);
    return name;
}

// Where the last search looked, for the messages of a run that found nothing.
std::optional<std::vector<std::string>> searched;

}  // namespace

bool isCacheFolder(const std::string& folder) {
    const std::string absolute = absoluteFolder(folder);
    std::string_view path = absolute;
    const std::string_view name = takeLastName(path);
    const std::string_view parent = takeLastName(path);
    // Any project folder may hold a cache.ini: the game's folder is also named
    // Cache, and its index is a file of its own, not a link to one.
    if (!sameNameIgnoringCase(name, "Cache")) return false;
    if (sameNameIgnoringCase(parent, "UTGame") || holdsFile(folder, kCacheIndex)) return true;
    // Emptying takes the index away: the folder the player chose (a Cache
    // folder then) stays one while it is still there under its name.
    const std::optional<std::string> remembered = rememberedCacheFolder();
    return remembered && absoluteFolder(*remembered) == absolute;
}

std::optional<std::vector<std::string>> searchedDocumentsFolders() { return searched; }

std::optional<std::string> findGameCacheFolder() {
    std::optional<std::string> found;
    std::optional<std::int64_t> foundTime;
    searched = documentsFolders();
    for (const std::string& documents : *searched) {
        // Found without regard to letter case below Documents, as on Windows:
        // a game run under Wine may have made "my games/…/utgame/cache".
        const std::optional<std::string> folder =
            findFolderIgnoringCase(documents, {"My Games", "Unreal Tournament 3", "UTGame", "Cache"});
        if (!folder) continue;
        // An emptied Cache folder has no index: the time it was emptied stands
        // in, so a scheduled run that emptied it comes back to it.
        std::optional<std::int64_t> time = modificationTime(*folder, kCacheIndex);
        if (!time) time = folderModificationTime(*folder);
        if (!found || (time && (!foundTime || *time > *foundTime))) {
            found = folder;
            foundTime = time;
        }
    }
    return found;
}

std::string shownFolderName(const std::string& folder) {
    const std::string absolute = absoluteFolder(folder);
    return absolute.empty() ? folder : absolute;
}

std::string notTheCacheFolderText(const std::string& folder) {
    // TRANSLATORS: a sentence without its full stop; other messages put it in theirs.
    return fill(tr("%1 is not the game's Cache folder (a folder named Cache with a Cache.ini in it)"),
                shownFolderName(folder));
}

}  // namespace toravell
