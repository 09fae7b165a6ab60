// What makes a folder the game's Cache folder: the one rule that decides where
// the program may delete files, and where it looks for maps. Headless.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace toravell {

// Whether the folder is the game's Cache folder: a folder named Cache that holds
// a regular file (not a link) named Cache.ini (one that cannot be opened counts
// too), or a folder named Cache inside one named UTGame, or the folder named
// Cache that the user chose in the window (see rememberedCacheFolder), also
// once emptied of its index; names in any letter case.
bool isCacheFolder(const std::string& folder);

// Looks for the game's Cache folder where the game keeps it, in every Documents
// folder the system knows (see documentsFolders): the one whose Cache.ini was
// modified last, an emptied one counting by the time it was emptied (its own
// modification time); nothing when there is none.
std::optional<std::string> findGameCacheFolder();

// The Documents folders the last findGameCacheFolder of this run looked in;
// nothing when it did not run.
std::optional<std::vector<std::string>> searchedDocumentsFolders();

// The folder as the messages about it name it: its absolute path where it has
// one ("%1 is not the game's Cache folder ...").
std::string shownFolderName(const std::string& folder);

// The one sentence that says a folder is not the game's Cache folder, naming it
// as shownFolderName does, without its full stop: the messages that refuse to
// work outside a Cache folder say it with their own beginnings and ends.
std::string notTheCacheFolderText(const std::string& folder);

}  // namespace toravell
