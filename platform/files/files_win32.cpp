// Win32 file work, with the W functions on UTF-8 names and exactly the sharing
// the program promises others: the game may write Cache.ini while we test it, but
// no one may write a file while we read it whole.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "platform/files/files.h"
#include "platform/files/file_entries_win32.h"
#include "platform/files/temporary_names.h"
#include "translation/translation.h"
#include "platform/win32/unicode_win32.h"
#include "platform/files/wildcard.h"

namespace toravell {

const char kFolderSeparator = '\\';

// Our temporary files carry this tag: a Windows build under Wine and a Linux
// build may write into one folder, and neither must take the other's for a leftover.
const std::string_view kTemporaryTag = "w";

std::uint64_t thisProcessId() { return GetCurrentProcessId(); }

namespace {

std::string systemText(DWORD code) { return systemErrorText(code); }

Status lastError() { return Status::failure(systemText(GetLastError())); }

DWORD sharing(ShareMode others) {
    return others == ShareMode::Read ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
}

HANDLE openForReading(const std::string& name, ShareMode others) {
    return CreateFileW(longPath(name).c_str(), GENERIC_READ, sharing(others), nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Opens a file, waiting a moment for someone who holds it open (a virus
// scanner, the search indexer, the game) to let go, as a rename does.
HANDLE openWaiting(const std::string& name, DWORD access, DWORD share) {
    for (int tries = 1;; ++tries) {
        HANDLE file = CreateFileW(longPath(name).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || tries == 20) return file;
        Sleep(50);
    }
}

std::wstring widen(const std::string& text) { return wideText(text); }

// A name like "CON.uxx" opens a device; only a file on a disk has content to take.
bool isDiskFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

// Windows refuses to replace a read-only file, but Wine lets a rename do it;
// asking first makes both behave alike.
Status checkReplaceable(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(longPath(name).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Status::failure(systemText(ERROR_ACCESS_DENIED));
    return Status::success();
}

std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return ".";
    return path.substr(0, separator + 1);  // keeps the separator: "C:\" stays a root
}

std::string inFolder(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    return folder + name;
}

bool processIsGone(std::uint64_t pid) {
    if (pid > MAXDWORD) return true;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool gone = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return gone;
}

// Removes the temporary files that killed runs of ours left in a folder, once
// per folder and run: a run that is gone cannot leave new ones.
void removeStaleTemporaries(const std::string& folder) {
    if (!firstVisit(folder)) return;
    removeStaleTemporaryFiles(folder, kTemporaryTag, processIsGone);
}

// A name for a new temporary file of ours in the folder; `create` makes the file
// and fails when the name is taken (by a leftover of a run with our process id).
template <class Create>
std::string createTemporary(const std::string& folder, Create create) {
    static std::atomic<std::uint64_t> serial{0};
    for (;;) {
        std::string name = inFolder(folder, temporaryName(kTemporaryTag, thisProcessId(), ++serial));
        if (create(name) || GetLastError() != ERROR_FILE_EXISTS) return name;
    }
}

// Moves the finished temporary file over the old one in one step, and only
// returns once the move is on the disk.
Status moveOver(const std::string& temporary, const std::string& name) {
    // A file is often opened for a moment by someone else (a virus scanner, the
    // search indexer, the shell drawing a Desktop icon), which makes the rename
    // fail with a sharing violation, or access denied for the file it replaces:
    // a short wait lets it pass. A read-only map was refused before.
    for (int tries = 1;; ++tries) {
        if (MoveFileExW(longPath(temporary).c_str(), longPath(name).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Status::success();
        const DWORD code = GetLastError();
        if ((code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION && code != ERROR_ACCESS_DENIED) ||
            tries == 20)
            break;
        Sleep(50);
    }
    Status failed = lastError();
    DeleteFileW(longPath(temporary).c_str());
    return failed;
}

}  // namespace

// A map's name may be as long as the file system takes, and a folder as deep:
// with its folder a name can pass MAX_PATH, so long absolute names go to the
// system as "\\?\" paths, which have no such limit. Relative and short names
// stay as they are.
std::wstring longPath(const std::string& path) {
    std::wstring wide = widen(path);
    // Already a path for the system's own namespaces: "\\?\" (or "\\.\") is never added twice.
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
    if (wide.size() < MAX_PATH - 12 || !isAbsolutePath(path)) return wide;
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n) return wide;
    full.resize(written);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
    return L"\\\\?\\" + full;
}

bool isAbsolutePath(std::string_view path) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' &&
                       separator(path[2]);
    const bool share = path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
    return drive || share;
}

bool canOpenForReading(const std::string& name, ShareMode others) {
    Handle file(openForReading(name, others));
    return file.valid();
}

bool readFile(const std::string& name, ShareMode others, const std::function<void()>& restart,
              const PieceHandler& consume) {
    // The share mode keeps writers out while we read: one read is of one state.
    Handle file(openForReading(name, others));
    if (!file.valid() || !isDiskFile(file.get())) return false;
    LARGE_INTEGER size{};
    GetFileSizeEx(file.get(), &size);
    const auto length = static_cast<DWORD>(std::clamp<LONGLONG>(size.QuadPart + 1, 4096, 64 << 10));
    const std::unique_ptr<char[]> buffer(new char[length]);
    bool handedOver = false;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.get(), length, &read, nullptr)) {
            if (handedOver) restart();
            return false;
        }
        if (read == 0) return true;
        handedOver = true;
        if (!consume(std::string_view(buffer.get(), read))) return true;
    }
}

Status replaceFile(const std::string& name, std::string_view content) {
    if (Status s = checkReplaceable(name); !s.ok) return s;
    const std::string folder = folderOf(name);
    removeStaleTemporaries(folder);
    HANDLE created = INVALID_HANDLE_VALUE;
    const std::string temporary = createTemporary(folder, [&](const std::string& t) {
        created = CreateFileW(longPath(t).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        return created != INVALID_HANDLE_VALUE;
    });
    Handle file(created);
    if (!file.valid()) return lastError();
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size() && FlushFileBuffers(file.get());
    Status failed = ok ? Status::success() : lastError();
    if (!file.close() && ok) failed = lastError();
    if (!failed.ok) {
        DeleteFileW(longPath(temporary).c_str());
        return failed;
    }
    return moveOver(temporary, name);
}

Status createFolder(const std::string& path) {
    if (!CreateDirectoryW(longPath(path).c_str(), nullptr)) return lastError();
    return Status::success();
}

Status CopyBatch::add(const std::string& source, const std::string& destination, FileSnapshot* copied) {
    // Held open, others only reading, from the check to the end of the copy:
    // the copy is of one state of the file.
    Handle in(openWaiting(source, GENERIC_READ, FILE_SHARE_READ));
    if (!in.valid()) return lastError();
    if (!isDiskFile(in.get()) || entryKind(source) != EntryKind::File)
        return Status::failure(tr("Its cache file is not a regular file."));
    const std::optional<FileSnapshot> state = snapshotOf(source);
    if (Status s = checkReplaceable(destination); !s.ok) return s;
    const std::string folder = folderOf(destination);
    removeStaleTemporaries(folder);
    bool made = false;
    const std::string temporary = createTemporary(folder, [&](const std::string& t) {
        made = CopyFileW(longPath(source).c_str(), longPath(t).c_str(), TRUE);
        return made;
    });
    if (!made) {
        Status failed = lastError();
        DeleteFileW(longPath(temporary).c_str());  // a copy that failed half-way
        return failed;
    }
    // The copy took the cache file's attributes; a read-only or hidden map could
    // never be replaced, nor flushed before the cache goes.
    if (!SetFileAttributesW(longPath(temporary).c_str(), FILE_ATTRIBUTE_NORMAL)) {
        Status failed = lastError();
        DeleteFileW(longPath(temporary).c_str());
        return failed;
    }
    if (copied != nullptr && state) *copied = *state;
    copies_.push_back({temporary, destination});
    return Status::success();
}

std::vector<Status> CopyBatch::flush() {
    // Windows flushes a file at a time. Every copy was written before the first
    // flush, so the system has been writing the earlier ones meanwhile.
    std::vector<Status> statuses(copies_.size());
    for (std::size_t k = 0; k < copies_.size(); ++k) {
        Copy& copy = copies_[k];
        if (copy.stage != Copy::Stage::Written) continue;
        Handle file(openWaiting(copy.temporary, GENERIC_WRITE, FILE_SHARE_READ));
        if (file.valid() && FlushFileBuffers(file.get())) {
            copy.stage = Copy::Stage::Flushed;
            continue;
        }
        statuses[k] =
            // TRANSLATORS: %1 is the system's reason.
            Status::failure(fill(tr("The copy could not be put on the disk: %1"), systemText(GetLastError())));
        file.close();
        DeleteFileW(longPath(copy.temporary).c_str());
        copy.stage = Copy::Stage::Failed;
    }
    return statuses;
}

Status CopyBatch::place(std::size_t k) {
    Copy& copy = copies_.at(k);
    if (copy.stage != Copy::Stage::Flushed) return Status::failure(systemText(ERROR_INVALID_PARAMETER));
    if (Status s = checkReplaceable(copy.destination); !s.ok) {
        DeleteFileW(longPath(copy.temporary).c_str());
        copy.stage = Copy::Stage::Failed;
        return s;
    }
    const Status moved = moveOver(copy.temporary, copy.destination);
    copy.stage = moved.ok ? Copy::Stage::Placed : Copy::Stage::Failed;
    return moved;
}

Status CopyBatch::finish() {
    // The renames were written through already; the folders once more, where the
    // file system lets a folder be flushed.
    std::vector<std::string> placed;
    for (const Copy& copy : copies_)
        if (copy.stage == Copy::Stage::Placed) placed.push_back(copy.destination);
    flushFolders(placed);
    return Status::success();
}

void CopyBatch::discard() {
    for (Copy& copy : copies_) {
        if (copy.stage != Copy::Stage::Written && copy.stage != Copy::Stage::Flushed) continue;
        DeleteFileW(longPath(copy.temporary).c_str());
        copy.stage = Copy::Stage::Failed;
    }
}

Status flushToDisk(const std::string& name) {
    Handle file(openWaiting(name, GENERIC_WRITE, FILE_SHARE_READ));
    if (!file.valid() || !FlushFileBuffers(file.get())) return lastError();
    // The folder entry: MoveFileEx wrote it through already.
    return Status::success();
}

std::vector<Status> flushToDisk(const std::vector<std::string>& names) {
    std::vector<Status> statuses;
    for (const std::string& name : names) statuses.push_back(flushToDisk(name));
    flushFolders(names);
    return statuses;
}

Status deleteFile(const std::string& name, const FileSnapshot* expected) {
    const EntryKind kind = entryKind(name);
    if (kind == EntryKind::Link) return Status::failure(tr("It is a link, which is left alone."));
    if (kind == EntryKind::Folder) return Status::failure(systemText(ERROR_ACCESS_DENIED));
    if (expected != nullptr && snapshotOf(name) != *expected)
        return Status::failure(tr("It changed after it was compared with the installed map."));
    if (!DeleteFileW(longPath(name).c_str())) return lastError();
    // Wine reports success for a file it then cannot remove (its folder is
    // read-only to the Unix user): only a name that is gone counts.
    if (GetFileAttributesW(longPath(name).c_str()) != INVALID_FILE_ATTRIBUTES)
        return Status::failure(tr("It is still there after it was deleted."));
    return Status::success();
}

void removeLeftoverTemporaries(const std::string& folder) {
    // The temporaries' folders are named with their closing separator.
    const bool closed = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    removeStaleTemporaries(closed ? folder : folder + '\\');
}

}  // namespace toravell
