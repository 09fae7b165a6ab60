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

#include "platform/files/lines.h"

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

// A regular file's size, modification time and change time (what the system
// stamps on any write or change of the file's times, which no program can set
// back; zero where the system keeps none): what changes when anyone writes it.
struct FileState {
    std::int64_t size = 0;
    std::int64_t time = 0;
    std::int64_t changeTime = 0;
    bool operator==(const FileState&) const = default;
};

// Which file a name leads to: two names with the same identity are one file,
// however the system compares names (letter case, short names, links).
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& name);

// A regular file as it is now: which file it is, and the state of its content.
// Equal snapshots are the same file, unchanged: a rewrite, even one that sets
// the modification time back, or a replacement under the same name, differs.
struct FileSnapshot {
    FileIdentity identity;
    FileState state;
    bool operator==(const FileSnapshot&) const = default;
};

// The snapshot of a regular file (links not followed, unless asked); nothing
// for anything else.
std::optional<FileSnapshot> snapshotOf(const std::string& name, bool followLinks = false);

// Whether the file changed so recently that a further write within the same
// tick of the file system's clock would not show in its state: then only its
// bytes tell whether it is still the file it was.
bool changedJustNow(const FileState& state);

// Copies files into place, many at a time, each one whole or not at all. Each
// copy is written to a temporary file of ours beside its destination. flush()
// puts every copy's content on the disk with as few waits for the disk as the
// system allows; place() then renames one over its destination (a link there is
// replaced itself, never written through); finish() puts the placed copies'
// folder entries on the disk. A kill at any moment leaves each destination as it
// was or complete. The temporary files of copies not placed are removed when the
// batch ends.
class CopyBatch {
public:
    CopyBatch();
    ~CopyBatch();
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    // Copies the regular file `source` (a link, a folder, a device or a pipe is
    // refused; the name is found without regard to letter case) for `destination`.
    // A source that changed while it was copied is a failure. The copy is an
    // ordinary writable file whatever the source's attributes. On success
    // `copied` receives the source as it was copied, and the copy's index is size() - 1.
    Status add(const std::string& source, const std::string& destination, FileSnapshot* copied = nullptr);
    std::size_t size() const;
    // Puts the content of every copy added since the last flush on the disk; one
    // status per copy, in order (a copy whose flush failed is never placed).
    std::vector<Status> flush();
    // Renames copy k, flushed, over its destination.
    Status place(std::size_t k);
    // The placed copy k as it stands at its destination now.
    std::optional<FileSnapshot> placedSnapshot(std::size_t k) const;
    // Puts the folder entries of the copies placed so far on the disk.
    Status finish();
    // Removes the temporary files of the copies not placed.
    void discard();

private:
    // A copy: our temporary file beside its destination, and how far it got.
    struct Copy {
        enum class Stage { Written, Flushed, Placed, Failed };
        std::string temporary;
        std::string destination;
        Stage stage = Stage::Written;
    };
    std::vector<Copy> copies_;
};

// Removes the temporary files that killed runs of ours left in the folder (the
// copies do it too, once per folder and run; a run that copies nothing calls it).
void removeLeftoverTemporaries(const std::string& folder);

// One file copied into place as a batch of one does it.
Status copyFileReplacing(const std::string& source, const std::string& destination, FileSnapshot* copied = nullptr);

// Forces the file's content, and its entry in its folder, out to the disk.
Status flushToDisk(const std::string& name);

// Forces the files' content and their entries in their folders out to the
// disk, as cheaply as the system allows: one flush of a whole file system where
// it can, rather than one wait for the disk per file. One status per name.
std::vector<Status> flushToDisk(const std::vector<std::string>& names);

// Deletes a file. A read-only file and a folder are not deleted. A link is never
// followed: on POSIX the link itself goes, on Windows a link (a reparse point
// that stands for another name) is left alone, since Wine would delete its
// target. With `expected`, only that file, unchanged, is deleted. Succeeds only
// when the name is gone afterwards.
Status deleteFile(const std::string& name, const FileSnapshot* expected = nullptr);

// What an entry is, its links not followed. On Windows only a reparse point
// that stands for another name (a symbolic link, a junction, a mount point) is a
// link; a file with another reparse point (a cloud placeholder of OneDrive, a
// deduplicated file) is a file.
enum class EntryKind { Missing, File, Folder, Link, Other };
EntryKind entryKind(const std::string& name);

// Whether a Windows reparse tag stands for another name (a link), as
// IsReparseTagNameSurrogate tells; portable, for the tests of both systems.
constexpr bool isLinkReparseTag(std::uint32_t tag) { return (tag & 0x20000000u) != 0; }

// Whether the entry is a file without write permission for its owner (POSIX) or
// with the read-only attribute (Windows).
bool isReadOnlyFile(const std::string& name);

// Whether both names are regular files (not links, and not one file) holding
// the same bytes, compared now, a piece at a time. When they do, `seen`
// receives both as compared (neither changed meanwhile).
struct SnapshotPair {
    FileSnapshot first, second;
};
bool sameContent(const std::string& a, const std::string& b, SnapshotPair* seen = nullptr);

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
