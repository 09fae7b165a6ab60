// File work of the program: the working folder (the game's Cache folder) and the
// custom maps folder. Bare names resolve against the current folder. Failures come
// back as values with the system's reason; nothing here raises.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toravell {

// What others may do with a file while we hold it open.
enum class ShareMode { Read, ReadWrite };

// The outcome of a file operation: ok, or failed with the system's reason.
struct Status {
    bool ok = true;
    std::string reason;

    static Status success() { return {}; }
    static Status failure(std::string why) { return {false, std::move(why)}; }
};

// The separator the system joins folder and file names with.
extern const char kFolderSeparator;

// Whether the path names a folder from a root (a drive, a share, or "/"), not
// relative to the working folder.
bool isAbsolutePath(std::string_view path);

// Opens the file for reading, letting others do what `others` says, and closes it
// at once.
bool canOpenForReading(const std::string& name, ShareMode others);

// The file's whole content, or nothing when it cannot be opened for reading
// while others do what `others` says.
std::optional<std::string> readWholeFile(const std::string& name, ShareMode others);

// Replaces the file's whole content atomically: a temporary file in the same
// folder, flushed, then renamed over the old one. A failure leaves the old file
// as it was and no temporary file behind.
Status replaceFile(const std::string& name, std::string_view content);

// Creates one folder; its parent must exist.
Status createFolder(const std::string& path);

// Copies a file, replacing the destination atomically (a temporary file beside
// it, renamed over it), so a failure leaves no partial file and the old one intact.
Status copyFileReplacing(const std::string& source, const std::string& destination);

// Forces the file's content out to the disk.
Status flushToDisk(const std::string& name);

// Deletes a file. A read-only file and a folder are not deleted.
Status deleteFile(const std::string& name);

// The bare names of the working folder's entries, files and folders alike,
// that match a pattern of "*" and "?" without regard to letter case.
std::vector<std::string> findEntries(const std::string& pattern);

}  // namespace toravell
