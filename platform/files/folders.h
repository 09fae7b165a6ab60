// Folders beyond the working folder: listing the names in one, making a whole
// path of them, and where this user's own settings of the program live.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace toravell {

// The names of the folder's entries that end with `suffix` (without regard to
// letter case), from one listing of the folder; empty when it cannot be read.
std::vector<std::string> namesEndingWith(const std::string& folder, std::string_view suffix);

// Creates every missing folder of the path, from the outermost down; fails
// with the system's reason when the path is still no folder afterwards.
Status createFolderPath(const std::string& path);

// The folder for this user's settings of the program, which may not exist yet:
// $XDG_CONFIG_HOME/toravell (else ~/.config/toravell) on POSIX systems,
// %APPDATA%\Toravell on Windows. Empty when the system names none.
std::string userSettingsFolder();

}  // namespace toravell
