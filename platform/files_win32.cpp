// Win32 file work, with the A functions and exactly the sharing the program
// promises others: the game may write Cache.ini while we test it, but no one may
// write a file while we read it whole.
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/wildcard.h"

namespace toravell {

// Reads, replaces, copies, deletes and lists files, turning a failed call's system code into
// readable text wherever a Status is returned. Replacing a file, by new content or by a copy,
// takes one path: refuse a read-only target, fill a temporary file beside it, then move that over
// the target. The old file therefore stays whole until its successor is complete. Nothing is
// remembered between calls.
const char kFolderSeparator = '\\';

namespace {

// The system allocates the buffer, so it is released with LocalFree once its text is copied. A
// code without a message gives its number instead, and trailing line ends and spaces are cut.
std::string systemText(DWORD code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = length ? std::string(buffer, length) : "System error " + std::to_string(code);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Call this straight after the failed call: a later Win32 call, even one that cleans up, may
// overwrite the thread's error code.
Status lastError() { return Status::failure(systemText(GetLastError())); }

// Owns one file handle and closes it on every way out of a scope. It cannot be copied, since two
// owners would close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        // Cleared before closing, so the destructor does not close the handle a second time,
        // whatever the result.
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

// Sharing binds both ways: with Read, the open fails if someone already has the file open for
// writing, and new writers are refused until the handle closes.
DWORD sharing(ShareMode others) {
    return others == ShareMode::Read ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
}

HANDLE openForReading(const std::string& name, ShareMode others) {
    return CreateFileA(name.c_str(), GENERIC_READ, sharing(others), nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Windows refuses to replace a read-only file, but Wine lets a rename do it;
// asking first makes both behave alike.
Status checkReplaceable(const std::string& name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    // A missing file has no attributes to read and passes, so a replacement can also create the
    // file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Status::failure(systemText(ERROR_ACCESS_DENIED));
    return Status::success();
}

// In process 1234, "Cache.ini" gives "Cache.ini.1234.tmp". It lies in the target's own folder
// because the move in moveOver does not copy between volumes.
std::string temporaryNameFor(const std::string& name) {
    return name + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
}

// Moves the finished temporary file over the old one in one step, and only
// returns once the move is on the disk.
Status moveOver(const std::string& temporary, const std::string& name) {
    if (MoveFileExA(temporary.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Status::success();
    Status failed = lastError();
    DeleteFileA(temporary.c_str());
    return failed;
}

}  // namespace

// "C:\x" and "c:/x" are absolute, and so is "\\server"; "C:x" and "\x" are not, as they depend on
// the current folder or drive. Setting bit 0x20 folds 'C' to 'c'.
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

std::optional<std::string> readWholeFile(const std::string& name, ShareMode others) {
    Handle file(openForReading(name, others));
    if (!file.valid()) return std::nullopt;
    std::string content;
    LARGE_INTEGER size{};
    // The size only saves reallocations; the loop below reads until a read returns zero bytes,
    // whatever was reported here.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) content.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[1 << 16];
    for (;;) {
        DWORD read = 0;
        // A failure halfway drops what was read, so a caller gets the whole content or nothing. An
        // empty file gives an empty string, not nullopt.
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return std::nullopt;
        if (read == 0) break;
        content.append(buffer, read);
    }
    return content;
}

Status replaceFile(const std::string& name, std::string_view content) {
    if (Status s = checkReplaceable(name); !s.ok) return s;
    const std::string temporary = temporaryNameFor(name);
    Handle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file.valid()) return lastError();
    DWORD written = 0;
    // The data is flushed before the move, so the new name cannot reach the disk ahead of its
    // content.
    const bool ok = WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size() && FlushFileBuffers(file.get());
    Status failed = ok ? Status::success() : lastError();
    // The file was opened without sharing, so it must be closed before it can be deleted or moved.
    // A failed close counts as a failed write, but an earlier error is kept.
    if (!file.close() && ok) failed = lastError();
    if (!failed.ok) {
        DeleteFileA(temporary.c_str());
        return failed;
    }
    return moveOver(temporary, name);
}

Status createFolder(const std::string& path) {
    if (!CreateDirectoryA(path.c_str(), nullptr)) return lastError();
    return Status::success();
}

Status copyFileReplacing(const std::string& source, const std::string& destination) {
    if (Status s = checkReplaceable(destination); !s.ok) return s;
    const std::string temporary = temporaryNameFor(destination);
    if (!CopyFileA(source.c_str(), temporary.c_str(), FALSE)) {
        Status failed = lastError();
        DeleteFileA(temporary.c_str());
        return failed;
    }
    return moveOver(temporary, destination);
}

// FlushFileBuffers needs a handle with write access, though nothing is written here.
Status flushToDisk(const std::string& name) {
    Handle file(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || !FlushFileBuffers(file.get())) return lastError();
    return Status::success();
}

Status deleteFile(const std::string& name) {
    if (!DeleteFileA(name.c_str())) return lastError();
    return Status::success();
}

// Gives bare names without their folder, in the order the system lists them; a failed search gives
// an empty list, like one without matches.
std::vector<std::string> findEntries(const std::string& pattern) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        // The search also matches 8.3 short names, so "*.uxx" would find "a.uxxx";
        // only long names that match count.
        if (wildcardMatch(pattern, entry.cFileName)) found.emplace_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

}  // namespace toravell
