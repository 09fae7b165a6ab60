#include <windows.h>
#include <shlobj.h>

#include "platform/files/files.h"
#include "platform/places/places.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

std::vector<std::string> documentsFolders() {
    // From the shell, not from %USERPROFILE%: users move their Documents folder.
    // shell32 is loaded only here, when the program was started outside a Cache
    // folder: loaded with the program, it and its libraries would slow every start.
    // The wide call: a user named Łukasz has a Documents folder no ANSI code page
    // but his own can spell.
    const auto getFolderPath =
        libraryFunction<decltype(&SHGetFolderPathW)>(loadSystemLibrary("shell32.dll"), "SHGetFolderPathW");
    wchar_t path[MAX_PATH];
    if (getFolderPath == nullptr || FAILED(getFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return {utf8Text(path)};
}

std::optional<std::string> findFolderIgnoringCase(const std::string& base, const std::vector<std::string>& names) {
    // The file system matches names without regard to case itself.
    std::string folder = base;
    for (const std::string& name : names) folder += '\\' + name;
    if (absoluteFolder(folder).empty()) return std::nullopt;
    return folder;
}

std::string programFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) return utf8Text(std::wstring_view(path.data(), n));
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace toravell
