// Names and folders: what a path is, the entries of the working folder, and
// names compared as the system compares them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toravell {

// The last name of a path: what follows its last folder separator.
std::string baseName(const std::string& path);

// The separator the system joins folder and file names with.
extern const char kFolderSeparator;

// Whether the path names a folder from a root (a drive, a share, or "/"), not
// relative to the working folder.
bool isAbsolutePath(std::string_view path);

// The bare names of the working folder's entries, files and folders alike,
// that match a pattern of "*" and "?" without regard to letter case.
std::vector<std::string> findEntries(const std::string& pattern);


// The folder's absolute path ("." is the working folder); empty when there is
// no such folder.
std::string absoluteFolder(const std::string& folder);

// Makes the folder the working folder.
bool changeFolder(const std::string& folder);

// When the file of that name in the folder (found without regard to letter case)
// was last modified, in a unit that orders files by it; nothing when there is no
// such file.
std::optional<std::int64_t> modificationTime(const std::string& folder, const std::string& name);

// The one case-blind look-up of a name in a folder: offers `take` the name
// itself, then each entry of the folder whose name differs from it only in
// letter case, until it takes one; whether it did. As Windows finds names (where
// the system itself does it, the name alone is offered).
bool findEntryNamed(const std::string& folder, const std::string& name,
                    const std::function<bool(const std::string& entry)>& take);

// Whether the folder holds an entry of that name, without regard to letter
// case, that is a file: not a folder, not a link; a file that cannot be opened
// counts too.
bool holdsFile(const std::string& folder, const std::string& name);

// Why the folder cannot be made the working folder: it does not exist, it is
// not a folder, or it cannot be opened, with the system's reason (no
// permission to enter it) when the system gives one.
struct FolderProblem {
    enum class Kind { Missing, NotAFolder, CannotOpen };
    Kind kind = Kind::CannotOpen;
    std::string reason;  // the system's, without a full stop; may be empty
};
FolderProblem folderProblem(const std::string& folder);

// When the folder's own entries last changed, in modificationTime's unit;
// nothing when there is no such folder.
std::optional<std::int64_t> folderModificationTime(const std::string& folder);

// Whether two names name one file as the system compares names: on Windows
// without regard to letter case (in every alphabet), elsewhere byte for byte.
bool sameFileName(std::string_view a, std::string_view b);

// A key that is the same for two names exactly when sameFileName says they name
// one file: for sets of names.
std::string fileNameKey(std::string_view name);

}  // namespace toravell
