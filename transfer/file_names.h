// Checks on names that come from Cache.ini before they become file names.
#pragma once

#include <string_view>

namespace toravell {

// Whether the text is one plain file name that stays in its folder: no folder
// separator of either kind, no drive colon, no control character, not "." or "..".
// The game writes Cache.ini from what servers send, so these names are outside input.
bool isPlainFileName(std::string_view name);

}  // namespace toravell
