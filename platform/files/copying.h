// Writing and copying files into place, each whole or not at all, and putting
// them on the disk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/identity.h"
#include "platform/files/status.h"

namespace toravell {

// Replaces the file's whole content atomically: a temporary file in the same
// folder, flushed, then renamed over the old one. A symbolic link is followed:
// the file it points to is replaced, and a replaced file keeps its permissions.
// A read-only file is not replaced. A failure leaves the old file as it was and
// no temporary behind.
Status replaceFile(const std::string& name, std::string_view content);

// Creates one folder; its parent must exist.
Status createFolder(const std::string& path);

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
// it can, rather than one wait for the disk per file; each file itself on a
// file system that may not honour that (FUSE, NFS, SMB, any type not known).
// One status per name.
std::vector<Status> flushToDisk(const std::vector<std::string>& names);

}  // namespace toravell
