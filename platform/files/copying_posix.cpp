// Writing and copying files into place, each whole or not at all, and putting
// them on the disk.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "platform/files/posix_file_helpers.h"
#include "platform/files/temporary_names.h"
#include "translation/translation.h"

namespace toravell {

Status replaceFile(const std::string& name, std::string_view content) {
    // A link is followed: the user may keep the settings elsewhere.
    const std::string target = linkTarget(name);
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // Windows refuses to replace a read-only file; so do we.
    if (exists && isReadOnly(old)) return errorOf(EACCES);
    if (exists && S_ISDIR(old.st_mode)) return errorOf(EISDIR);
    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    Temporary temporary = createTemporary(folder);
    Fd out(temporary.fd);
    if (!out.valid()) return lastError();
    // On the disk before the rename: a crash must leave the old content or the
    // new, never an empty file where a good one was.
    const bool written = (!exists || !S_ISREG(old.st_mode) || ::fchmod(out.get(), old.st_mode & 07777) == 0) &&
                         writeAll(out.get(), content.data(), content.size()) && ::fsync(out.get()) == 0 && out.close();
    int savedErrno = errno;
    if (written && ::rename(temporary.path.c_str(), target.c_str()) == 0) return Status::success();
    if (written) savedErrno = errno;
    ::unlink(temporary.path.c_str());
    return errorOf(savedErrno);
}

Status createFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) return lastError();
    return Status::success();
}

Status CopyBatch::add(const std::string& source, const std::string& destination, FileSnapshot* copied) {
    // A link in the Cache folder could lead anywhere: it is no cache file.
    struct stat st {};
    Fd in(openForReading(source, O_NOFOLLOW, st));
    if (!in.valid() && errno == ELOOP) return Status::failure(tr("Its cache file is not a regular file."));
    if (!in.valid()) return lastError();
    if (!S_ISREG(st.st_mode)) return Status::failure(tr("Its cache file is not a regular file."));
    struct stat old {};
    const bool exists = ::lstat(destination.c_str(), &old) == 0;
    const bool replacesFile = exists && S_ISREG(old.st_mode);
    // Windows refuses to replace a read-only file; so do we.
    if (replacesFile && isReadOnly(old)) return errorOf(EACCES);
    if (exists && S_ISDIR(old.st_mode)) return errorOf(EISDIR);
    const std::string folder = folderOf(destination);
    removeStaleTemporaries(folder);
    Temporary temporary = createTemporary(folder);
    Fd out(temporary.fd);
    if (!out.valid()) return lastError();
    // The game may be writing the file: a copy of a file that changed meanwhile
    // is of no one state of it, and must never count as the map.
    bool copiedWhole = (!replacesFile || ::fchmod(out.get(), old.st_mode & 07777) == 0) &&
                       copyContent(in.get(), out.get(), st.st_size);
    int savedErrno = errno;
    struct stat after {};
    const bool changed = copiedWhole && (::fstat(in.get(), &after) != 0 || !sameState(st, after));
    if (copiedWhole && !changed && !out.close()) {
        copiedWhole = false;
        savedErrno = errno;
    }
    if (!copiedWhole || changed) {
        ::unlink(temporary.path.c_str());
        if (changed) return Status::failure(tr("Its cache file changed while it was copied."));
        return errorOf(savedErrno);
    }
    if (copied != nullptr) *copied = snapshotFrom(st);
    copies_.push_back({std::move(temporary.path), destination});
    return Status::success();
}

std::vector<Status> CopyBatch::flush() {
    std::vector<Status> statuses(copies_.size());
    std::vector<std::string> names;
    std::vector<std::size_t> waiting;
    for (std::size_t k = 0; k < copies_.size(); ++k) {
        if (copies_[k].stage != Copy::Stage::Written) continue;
        names.push_back(copies_[k].temporary);
        waiting.push_back(k);
    }
    // Only the content: the folder entries come with finish(), after the renames.
    // One flush of each file system that honours it: thousands of maps cost one
    // wait for the disk, not one each. Elsewhere (FUSE, NFS, SMB, a type not
    // known) each file on its own, since a flush of the whole system may flush
    // nothing there and still succeed.
    std::vector<Status> flushed(names.size());
    struct FileSystem {
        dev_t device;
        bool whole;
        Status flushed;
    };
    std::vector<FileSystem> systems;
    for (std::size_t i = 0; i < names.size(); ++i) {
        struct stat st {};
        if (::stat(names[i].c_str(), &st) != 0) {
            flushed[i] = lastError();
            continue;
        }
        auto done = std::find_if(systems.begin(), systems.end(), [&](const auto& s) { return s.device == st.st_dev; });
        if (done == systems.end()) {
            Fd folder(::open(folderOf(names[i]).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            FileSystem system{st.st_dev, folder.valid() && flushesWholeFileSystemOf(folder.get()), {}};
#if defined(__linux__)
            if (system.whole && ::syncfs(folder.get()) != 0) system.flushed = lastError();
#endif
            systems.push_back(system);
            done = systems.end() - 1;
        }
        flushed[i] = done->whole ? done->flushed : flushFile(names[i]);
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Copy& copy = copies_[waiting[i]];
        statuses[waiting[i]] = flushed[i];
        if (flushed[i].ok) {
            copy.stage = Copy::Stage::Flushed;
        } else {
            ::unlink(copy.temporary.c_str());
            copy.stage = Copy::Stage::Failed;
        }
    }
    return statuses;
}

Status CopyBatch::place(std::size_t k) {
    Copy& copy = copies_.at(k);
    if (copy.stage != Copy::Stage::Flushed) return errorOf(EINVAL);
    // A rename replaces a link at the destination itself, never what it points to.
    if (::rename(copy.temporary.c_str(), copy.destination.c_str()) != 0) {
        const Status failed = lastError();
        ::unlink(copy.temporary.c_str());
        copy.stage = Copy::Stage::Failed;
        return failed;
    }
    copy.stage = Copy::Stage::Placed;
    return Status::success();
}

Status CopyBatch::finish() {
    std::vector<std::string> folders;
    for (const Copy& copy : copies_) {
        if (copy.stage != Copy::Stage::Placed) continue;
        const std::string folder = folderOf(copy.destination);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        if (Status s = syncPath(folder, O_RDONLY | O_DIRECTORY); !s.ok) return s;
    return Status::success();
}

void CopyBatch::discard() {
    for (Copy& copy : copies_) {
        if (copy.stage != Copy::Stage::Written && copy.stage != Copy::Stage::Flushed) continue;
        ::unlink(copy.temporary.c_str());
        copy.stage = Copy::Stage::Failed;
    }
}

Status flushToDisk(const std::string& name) {
    // The rename that put the file in place lives in its folder: both must be on
    // the disk before the file's other copy may go.
    const std::string target = linkTarget(name);
    if (Status s = syncPath(target, O_RDONLY); !s.ok) return s;
    return syncPath(folderOf(target), O_RDONLY | O_DIRECTORY);
}

std::vector<Status> flushToDisk(const std::vector<std::string>& names) {
    std::vector<Status> statuses(names.size());
    struct Folder {
        std::string path;
        bool whole;
        Status flushed;
    };
    std::vector<Folder> folders;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string target = linkTarget(names[i]);
        const std::string folder = folderOf(target);
        auto done = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.path == folder; });
        if (done == folders.end()) {
            Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            Folder f{folder, fd.valid() && flushesWholeFileSystemOf(fd.get()), {}};
            // One flush of the whole file system where it honours it: thousands
            // of maps cost one wait for the disk, not one each; then the folder's
            // own entries.
            if (!fd.valid()) {
                f.flushed = lastError();
            } else {
#if defined(__linux__)
                if (f.whole && ::syncfs(fd.get()) != 0) f.flushed = lastError();
#endif
                if (f.flushed.ok && ::fsync(fd.get()) != 0) f.flushed = lastError();
            }
            folders.push_back(std::move(f));
            done = folders.end() - 1;
        }
        statuses[i] = done->flushed;
        // Elsewhere each file itself.
        if (statuses[i].ok && !done->whole) statuses[i] = flushFile(target);
    }
    return statuses;
}

void removeLeftoverTemporaries(const std::string& folder) { removeStaleTemporaries(folder); }

}  // namespace toravell
