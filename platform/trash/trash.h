// The system's trash: where emptying the Cache folder puts every file it may not
// destroy, and where installing puts a map file it replaces, so the user can
// restore them. Each system's own trash: the Recycle Bin on Windows, the
// freedesktop.org Trash on Linux. Nothing here asks a question on screen, and
// nothing here raises.
#pragma once

#include <functional>
#include <string>

#include "platform/files/files.h"

namespace toravell {

// Moves a regular file (a bare name resolves against the working folder) into
// the system's trash. When no trash takes it, the file stays where it was and
// the status says why; it is never deleted instead.
Status moveToTrash(const std::string& name);

// For a file about to be replaced by a rename over it: puts it in the trash
// while it also stays where it is until that rename, so that no moment passes
// with neither the old file nor the new one in its place. Where the trash can
// only take the file itself (the Recycle Bin; a file system without hard
// links) the file moves there, as with moveToTrash.
Status keepInTrash(const std::string& name);

// The system's own trash, which moveToTrash and keepInTrash use unless a test
// put another in its place; defined once for each system.
Status moveToSystemTrash(const std::string& name);
Status keepInSystemTrash(const std::string& name);

// For tests: puts another trash in the system's place while it lives.
class TrashReplacement {
public:
    explicit TrashReplacement(std::function<Status(const std::string& name)> trash);
    ~TrashReplacement();
    TrashReplacement(const TrashReplacement&) = delete;
    TrashReplacement& operator=(const TrashReplacement&) = delete;
};

// POSIX only: the freedesktop.org Trash written out here, used where GIO is not
// installed (the home trash when the file is on its file system, else the
// top-directory trash of the file's mount). `dataHome` is where the home trash
// lives ($XDG_DATA_HOME, else ~/.local/share).
// With `keep`, as keepInTrash.
Status moveToFreedesktopTrash(const std::string& name, const std::string& dataHome, bool keep = false);

}  // namespace toravell
