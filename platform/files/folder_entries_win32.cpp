// The entries of folders: found by pattern (long names only) or by the file
// system's own case-blind rule, and what they are.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_entries_win32.h"
#include "platform/files/files.h"
#include "platform/files/wildcard.h"
#include "platform/win32/unicode_win32.h"
#include "translation/translation.h"

namespace toravell {

std::string baseName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::vector<std::string> findEntries(const std::string& pattern) {
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(longPath(pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        // The search also matches 8.3 short names, so "*.uxx" would find "a.uxxx";
        // only long names that match count.
        std::string name = utf8Text(entry.cFileName);
        if (wildcardMatch(pattern, name)) found.push_back(std::move(name));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

std::optional<FileIdentity> fileIdentity(const std::string& name) {
    Handle file(CreateFileW(longPath(name).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::string absoluteFolder(const std::string& folder) {
    const std::wstring wide = wideText(folder);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), size, path.data(), nullptr);
    if (n == 0 || n >= size) return {};
    path.resize(n);
    const DWORD attributes = GetFileAttributesW(longPath(utf8Text(path)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return utf8Text(path);
}

bool changeFolder(const std::string& folder) {
    // A folder deeper than MAX_PATH is taken in its "\\?\" form where the system
    // allows a working folder that long.
    return SetCurrentDirectoryW(wideText(folder).c_str()) != 0 || SetCurrentDirectoryW(longPath(folder).c_str()) != 0;
}

bool findEntryNamed(const std::string&, const std::string& name,
                    const std::function<bool(const std::string& entry)>& take) {
    // The file system finds the name without regard to case itself.
    return take(name);
}

std::optional<std::int64_t> modificationTime(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(longPath(path + name).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime);
}

bool holdsFile(const std::string& folder, const std::string& name) {
    // Names are compared without regard to case by the system itself.
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    const DWORD attributes = GetFileAttributesW(longPath(path + name).c_str());
    // A link could make any folder look like the game's; a cloud placeholder is a file.
    if (attributes != INVALID_FILE_ATTRIBUTES) return entryKind(path + name) == EntryKind::File;
    // Held open by another program with no sharing at all: still there.
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

FolderProblem folderProblem(const std::string& folder) {
    using Kind = FolderProblem::Kind;
    const DWORD attributes = GetFileAttributesW(longPath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {Kind::Missing, {}};
        return {Kind::CannotOpen, withoutFullStop(systemErrorText(error))};
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {Kind::NotAFolder, {}};
    // Asked again, for the system's reason.
    if (!SetCurrentDirectoryW(longPath(folder).c_str()))
        return {Kind::CannotOpen, withoutFullStop(systemErrorText(GetLastError()))};
    return {Kind::CannotOpen, {}};
}

std::optional<std::int64_t> folderModificationTime(const std::string& folder) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(longPath(folder).c_str(), GetFileExInfoStandard, &data) ||
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime);
}

bool sameFileName(std::string_view a, std::string_view b) {
    // The file system's own rule: ordinal, case-blind, in every alphabet.
    const std::wstring wa = wideText(std::string(a)), wb = wideText(std::string(b));
    return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
           CSTR_EQUAL;
}

std::string fileNameKey(std::string_view name) {
    // Upper case without regard to the user's language, as the file system folds names.
    std::wstring wide = wideText(std::string(name));
    if (!wide.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()), wide.data(),
                      static_cast<int>(wide.size()), nullptr, nullptr, 0);
    return utf8Text(wide);
}

}  // namespace toravell
