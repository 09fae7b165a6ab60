// Where a player's files are on this system, for finding the game's Cache folder
// when the program is started elsewhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace toravell {

// The folders that may be a player's Windows "Documents" folder: on Windows, the
// shell's Documents folder (which follows one the user moved); elsewhere, the
// Documents and "My Documents" folders of each user of every Wine prefix found:
// $WINEPREFIX, ~/.wine, the Proton prefixes of every Steam library, and the
// prefixes under ~/Games. Only folders that exist, each once.
std::vector<std::string> documentsFolders();

// The folder reached from `base` through `names`, each matched without regard
// to letter case as Windows matches it (on Windows, by the system itself);
// nothing when one is missing.
std::optional<std::string> findFolderIgnoringCase(const std::string& base, const std::vector<std::string>& names);

// This program's own file as an absolute path; empty when the system cannot tell.
std::string programFile();

}  // namespace toravell
