// File work of the program: the working folder (the game's Cache folder) and the
// custom maps folder. Bare names resolve against the current folder. Failures come
// back as values with the system's reason; nothing here raises.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lines.h"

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

// Receives the file's content piece by piece, in order; returns false when no
// more is wanted.
using PieceHandler = std::function<bool(std::string_view piece)>;

// Reads a regular file from its first byte to its end (or until `consume` wants
// no more), letting others do what `others` says meanwhile. The read is of one
// state of the file: where the system cannot keep writers out, the file is read
// twice and taken only when both reads give the same bytes and its size and
// modification time held still (an empty file written moments ago is waited
// for); otherwise it is read again, after `restart`, a few times with short
// pauses. False when it cannot be opened or read, or never holds still.
bool readFile(const std::string& name, ShareMode others, const std::function<void()>& restart,
              const PieceHandler& consume);

// The lines of a text file, read as readFile reads, handed to `onLine` in order
// (see LineSplitter); `restart` runs before the lines are handed over again.
bool readLines(const std::string& name, ShareMode others, const std::function<void()>& restart,
               const LineHandler& onLine);

// The file's whole content, or nothing when readFile fails.
std::optional<std::string> readWholeFile(const std::string& name, ShareMode others);

// Replaces the file's whole content atomically: a temporary file in the same
// folder, flushed, then renamed over the old one. A symbolic link is followed:
// the file it points to is replaced, and a replaced file keeps its permissions.
// A read-only file is not replaced. A failure leaves the old file as it was and
// no temporary behind.
Status replaceFile(const std::string& name, std::string_view content);

// Creates one folder; its parent must exist.
Status createFolder(const std::string& path);

// A regular file's size and modification time: what changes when anyone writes it.
struct FileState {
    std::int64_t size = 0;
    std::int64_t time = 0;
    bool operator==(const FileState&) const = default;
};

// Copies a regular file (a link, a folder, a device or a pipe is refused),
// replacing the destination as replaceFile does, so a failure leaves no partial
// file and the old one intact; a link at the destination is replaced itself,
// never written through. A copy that replaces a file is on the disk before the
// rename, so a crash leaves the old file or the new one. A source that changed
// while it was copied is a failure. The copy is an ordinary writable file
// whatever the source's attributes. `copied`, when given, receives the state of
// the source the copy was taken of.
Status copyFileReplacing(const std::string& source, const std::string& destination, FileState* copied = nullptr);

// Forces the file's content, and its entry in its folder, out to the disk.
Status flushToDisk(const std::string& name);

// Forces the files' content and their entries in their folders out to the
// disk, as cheaply as the system allows: one flush of a whole file system where
// it can, rather than one wait for the disk per file.
Status flushToDisk(const std::vector<std::string>& names);

// Deletes a file. A read-only file and a folder are not deleted. A link is never
// followed: on POSIX the link itself goes, on Windows a link (a reparse point) is
// left alone, since Wine would delete its target.
Status deleteFile(const std::string& name);

// What an entry is, its links not followed.
enum class EntryKind { Missing, File, Folder, Link, Other };
EntryKind entryKind(const std::string& name);

// Whether the entry is a file without write permission for its owner (POSIX) or
// with the read-only attribute (Windows).
bool isReadOnlyFile(const std::string& name);

// The state of a regular file (links not followed); nothing for anything else.
std::optional<FileState> fileState(const std::string& name);

// Whether both names are regular files (not links) holding the same bytes.
bool sameContent(const std::string& a, const std::string& b);

// The bare names of the working folder's entries, files and folders alike,
// that match a pattern of "*" and "?" without regard to letter case.
std::vector<std::string> findEntries(const std::string& pattern);

// Which file a name leads to: two names with the same identity are one file,
// however the system compares names (letter case, short names, links).
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& name);

// The folder's absolute path ("." is the working folder); empty when there is
// no such folder.
std::string absoluteFolder(const std::string& folder);

// Makes the folder the working folder.
bool changeFolder(const std::string& folder);

// When the file of that name in the folder (found without regard to letter case)
// was last modified, in a unit that orders files by it; nothing when there is no
// such file.
std::optional<std::int64_t> modificationTime(const std::string& folder, const std::string& name);

// Whether the folder holds an entry of that name, without regard to letter
// case, that is a file: not a folder, not a link; a file that cannot be opened
// counts too.
bool holdsFile(const std::string& folder, const std::string& name);

// Why the folder cannot be made the working folder: "does not exist", "is not a
// folder", or the system's reason (no permission to enter it).
std::string folderProblem(const std::string& folder);

// When the folder's own entries last changed, in modificationTime's unit;
// nothing when there is no such folder.
std::optional<std::int64_t> folderModificationTime(const std::string& folder);

// Whether two names name one file as the system compares names: on Windows
// without regard to letter case (in every alphabet), elsewhere byte for byte.
bool sameFileName(std::string_view a, std::string_view b);

}  // namespace toravell
