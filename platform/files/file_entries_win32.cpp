// Win32 file work on entries as they are, links not followed: what emptying the
// Cache folder needs to decide what each entry is and whether a map is installed.
// UTF-8 names, converted to UTF-16 for the W functions here at the edge.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/file_entries_win32.h"
#include "platform/files/files.h"
#include "platform/files/reparse_tag.h"
#include "platform/files/temporary_names.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

namespace {

bool attributesOf(const std::string& name, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return GetFileAttributesExW(longPath(name).c_str(), GetFileExInfoStandard, &data) != 0;
}

// Opens an entry itself, a link not followed, to look at it.
HANDLE openToLookAt(const std::string& name) {
    return CreateFileW(longPath(name).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Opens a file to read it whole, writers kept out meanwhile; a cloud
// placeholder's content is downloaded as it is read.
HANDLE openEntry(const std::string& name) {
    return CreateFileW(longPath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// The reparse tag of an entry that has a reparse point, from the folder's
// listing, which opens nothing (opening a cloud placeholder could download it).
DWORD reparseTag(const std::string& name) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(longPath(name).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return 0;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
}

bool readSome(HANDLE file, char* buffer, DWORD size, DWORD& got) {
    got = 0;
    while (got < size) {
        DWORD n = 0;
        if (!ReadFile(file, buffer + got, size - got, &n, nullptr)) return false;
        if (n == 0) break;
        got += n;
    }
    return true;
}

// The path the system ends up at when it opens the name, links followed.
std::wstring finalPath(const std::wstring& name) {
    Handle file(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return {};
    std::wstring path(1024, L'\0');
    DWORD n = GetFinalPathNameByHandleW(file.get(), path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (n >= path.size()) {
        path.resize(n + 1);
        n = GetFinalPathNameByHandleW(file.get(), path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    path.resize(n < path.size() ? n : 0);
    return path;
}

bool sameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Whether the name leads to a file of another name or in another folder. Wine
// shows a Unix symbolic link as an ordinary file, and deletes its target when
// asked to delete it; only where the link leads gives it away.
bool leadsElsewhere(const std::string& name) {
    std::wstring wide = longPath(name);
    const std::size_t separator = wide.find_last_of(L"\\/");
    const std::wstring folder = separator == std::wstring::npos ? L"." : wide.substr(0, separator + 1);
    const std::wstring last = separator == std::wstring::npos ? wide : wide.substr(separator + 1);
    const std::wstring reached = finalPath(wide), folderReached = finalPath(folder);
    if (reached.empty() || folderReached.empty()) return false;
    std::wstring expected = folderReached;
    if (expected.back() != L'\\') expected += L'\\';
    return !sameTextIgnoringCase(reached, expected + last);
}

}  // namespace

EntryKind entryKind(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!attributesOf(name, data)) return EntryKind::Missing;
    // Only a reparse point that stands for another name is a link: every file of
    // a Documents folder kept in OneDrive carries a cloud tag, and is a file.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && isLinkReparseTag(reparseTag(name)))
        return EntryKind::Link;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    if (leadsElsewhere(name)) return EntryKind::Link;
    return EntryKind::File;
}

bool isReadOnlyFile(const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return attributesOf(name, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool changedJustNow(const FileState& state) {
    // FILETIME's unit, 100 ns; two seconds covers FAT's coarse clock too.
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto current = static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    const std::int64_t changed = state.changeTime != 0 ? state.changeTime : state.time;
    return current - changed < 20000000;
}

std::optional<FileSnapshot> snapshotOf(const std::string& name, bool followLinks) {
    if (!followLinks && entryKind(name) != EntryKind::File) return std::nullopt;
    Handle file(followLinks ? CreateFileW(longPath(name).c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
                            : openToLookAt(name));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // The change time, which a program cannot set back; zero where the file
    // system keeps none.
    FILE_BASIC_INFO basic{};
    const std::int64_t changed =
        GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic) ? basic.ChangeTime.QuadPart : 0;
    const auto join = [](DWORD high, DWORD low) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
    };
    return FileSnapshot{{info.dwVolumeSerialNumber, static_cast<std::uint64_t>(join(info.nFileIndexHigh, info.nFileIndexLow))},
                        {join(info.nFileSizeHigh, info.nFileSizeLow),
                         join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime), changed}};
}

bool sameContent(const std::string& a, const std::string& b, SnapshotPair* seen) {
    const std::optional<FileSnapshot> sa = snapshotOf(a), sb = snapshotOf(b);
    if (!sa || !sb || sa->state.size != sb->state.size) return false;
    if (sa->identity == sb->identity) return false;  // one file is not a copy of itself
    // Opened as files, so that a cloud placeholder's content is downloaded; the
    // identity check below shows that each is still the file looked at.
    Handle first(openEntry(a)), second(openEntry(b));
    if (!first.valid() || !second.valid()) return false;
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    if (!GetFileInformationByHandle(first.get(), &ia) || !GetFileInformationByHandle(second.get(), &ib)) return false;
    const auto identity = [](const BY_HANDLE_FILE_INFORMATION& i) {
        return FileIdentity{i.dwVolumeSerialNumber, (static_cast<std::uint64_t>(i.nFileIndexHigh) << 32) | i.nFileIndexLow};
    };
    if (identity(ia) != sa->identity || identity(ib) != sb->identity) return false;
    constexpr DWORD kPiece = 64 << 10;
    const std::unique_ptr<char[]> x(new char[kPiece]), y(new char[kPiece]);
    for (;;) {
        DWORD n = 0, m = 0;
        if (!readSome(first.get(), x.get(), kPiece, n) || !readSome(second.get(), y.get(), kPiece, m)) return false;
        if (n != m || std::memcmp(x.get(), y.get(), n) != 0) return false;
        if (n == 0) break;
    }
    // Both held with writers kept out while they were read; the same as looked at.
    if (snapshotOf(a) != sa || snapshotOf(b) != sb) return false;
    if (seen != nullptr) *seen = {*sa, *sb};
    return true;
}

void flushFolders(const std::vector<std::string>& names) {
    std::vector<std::wstring> folders;
    for (const std::string& name : names) {
        const std::wstring wide = longPath(name);
        const std::wstring folder = wide.substr(0, wide.find_last_of(L"\\/") + 1);
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::wstring& folder : folders) {
        Handle handle(CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle.valid()) FlushFileBuffers(handle.get());
    }
}

void removeStaleTemporaryFiles(const std::string& folder, std::string_view tag, bool (*processIsGone)(std::uint64_t)) {
    const std::string prefix = folder == "." ? std::string() : folder;
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(longPath(prefix + "toravell-*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = utf8Text(entry.cFileName);
        const std::optional<std::uint64_t> owner = temporaryOwner(name, tag);
        const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && isLinkReparseTag(entry.dwReserved0);
        if (!owner || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || link || !processIsGone(*owner))
            continue;
        // A copy killed before its attributes were cleared is read-only.
        const std::wstring path = longPath(prefix + name);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

}  // namespace toravell
