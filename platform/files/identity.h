// Which file a name leads to, the state of its content, whether two files hold
// the same bytes, and deleting only what was checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/status.h"

namespace toravell {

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

// Whether both names are regular files (not links, and not one file) holding
// the same bytes, compared now, a piece at a time. When they do, `seen`
// receives both as compared (neither changed meanwhile).
struct SnapshotPair {
    FileSnapshot first, second;
};
bool sameContent(const std::string& a, const std::string& b, SnapshotPair* seen = nullptr);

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

// Whether the entry is a file without write permission for its owner (POSIX) or
// with the read-only attribute (Windows).
bool isReadOnlyFile(const std::string& name);

}  // namespace toravell
