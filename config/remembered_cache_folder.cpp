/*
 * Keeps one path as the first line of a file in the user's settings folder; reader and writer
 * build the same file name, so each start finds what was last stored.
 */
#include "config/remembered_cache_folder.h"

#include "platform/files/folders.h"
#include "translation/translation.h"

namespace toravell {

namespace {
std::string fileName(const std::string& folder) { return folder + kFolderSeparator + kRememberedCacheFolderFile; }
}  // namespace

std::optional<std::string> rememberedCacheFolder() {
    const std::string folder = userSettingsFolder();
    if (folder.empty()) return std::nullopt;
    std::optional<std::string> first;
    const bool read = readLines(
        fileName(folder), ShareMode::ReadWrite, [&] { first.reset(); },
        [&](std::string_view line) {
            first.emplace(line);
            return false;
        });
    // A blank first line counts as nothing remembered, like a failed read.
    if (!read || !first || first->empty()) return std::nullopt;
    return first;
}

Status rememberCacheFolder(const std::string& cacheFolder) {
    const std::string folder = userSettingsFolder();
    if (folder.empty()) return Status::failure(tr("The system names no folder for the user's settings."));
    // The folder must exist before the file can be written into it.
    if (const Status made = createFolderPath(folder); !made.ok) return made;
    return replaceFile(fileName(folder), cacheFolder + "\r\n");
}

}  // namespace toravell
