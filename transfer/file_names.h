// Checks on names that come from Cache.ini before they become file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toravell {

// What keeps the name, with an extension after it, from being one plain file
// name that stays in its folder on every system the game runs on, as the end of
// a sentence ("holds a folder separator or a drive colon"); nothing when it is
// one. Refused: a folder separator of either kind, a drive colon, a control
// character, a character Windows keeps out of file names (< > " | ? *), "." and
// "..", and a Windows device name (CON, NUL, COM1, ...), which opens a device
// whatever extension follows it. The game writes Cache.ini from what servers
// send, so these names are outside input.
std::optional<std::string> fileNameProblem(std::string_view name);

inline bool isPlainFileName(std::string_view name) { return !fileNameProblem(name); }

}  // namespace toravell
