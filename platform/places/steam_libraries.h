// Steam's list of its libraries, steamapps/libraryfolders.vdf: a nest of quoted
// keys and values in braces. Portable; the file is outside input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toravell {

// The library folders the file names: the value of every "path" key, and (as
// older files have it) every numbered value of the top-level block. Quoted text
// takes the escapes \\ and \"; anything malformed ends the reading.
std::vector<std::string> steamLibraryPaths(std::string_view vdf);

}  // namespace toravell
