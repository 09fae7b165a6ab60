// What makes a folder the game's Cache folder: the one rule that decides where
// the program may delete files, and where it looks for maps. Headless.
#pragma once

#include <string>

namespace toravell {

// Whether the folder is the game's Cache folder: it holds a file named Cache.ini
// (in any letter case; one that cannot be opened counts too), or it is a folder
// named Cache inside one named UTGame (in any letter case).
bool isCacheFolder(const std::string& folder);

// Why nothing was deleted in a folder that is not one.
std::string notACacheFolderText(const std::string& folder);

}  // namespace toravell
