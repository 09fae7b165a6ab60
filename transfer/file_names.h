// Checks on names that come from Cache.ini before they become file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toravell {

// What keeps a name, with an extension after it, from being one plain file
// name that stays in its folder on every system the game runs on.
enum class NameProblem {
    FolderName,        // "." or "..", which name folders
    FolderSeparator,   // a folder separator of either kind, or a drive colon
    ControlCharacter,  // a control character
    WindowsCharacter,  // a character Windows keeps out of file names: < > " | ? *
    DeviceName,        // a Windows device name (CON, NUL, COM1, ...): a device, whatever extension follows it
};

// The first problem of the name; nothing when it is a plain file name. The game
// writes Cache.ini from what servers send, so these names are outside input.
std::optional<NameProblem> fileNameProblem(std::string_view name);

inline bool isPlainFileName(std::string_view name) { return !fileNameProblem(name); }

}  // namespace toravell
