#include "platform/files/folders.h"

#include "translation/translation.h"

namespace toravell {

namespace {
bool isSeparator(char c) { return c == '/' || c == kFolderSeparator; }
}  // namespace

Status createFolderPath(const std::string& path) {
    if (path.empty()) return Status::failure(tr("The folder has no name."));
    if (!absoluteFolder(path).empty()) return Status::success();
    // Each folder on the way down, outermost first; a root, a drive or a share
    // is there already or cannot be made, which the last step tells.
    for (std::size_t k = 1; k < path.size(); ++k) {
        if (!isSeparator(path[k]) || isSeparator(path[k - 1])) continue;
        const std::string outer = path.substr(0, k);
        if (absoluteFolder(outer).empty()) createFolder(outer);
    }
    const Status made = createFolder(path);
    if (!absoluteFolder(path).empty()) return Status::success();
    return made.ok ? Status::failure(tr("It is not a folder.")) : made;
}

}  // namespace toravell
