#include <windows.h>

#include "platform/files/file_entries_win32.h"
#include "platform/files/folders.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

namespace {

bool endsWithIgnoringCase(std::wstring_view name, std::wstring_view suffix) {
    if (name.size() <= suffix.size()) return false;
    for (std::size_t k = 0; k < suffix.size(); ++k) {
        wchar_t a = name[name.size() - suffix.size() + k], b = suffix[k];
        if (a >= L'A' && a <= L'Z') a = static_cast<wchar_t>(a - L'A' + L'a');
        if (b >= L'A' && b <= L'Z') b = static_cast<wchar_t>(b - L'A' + L'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> namesEndingWith(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names;
    const std::wstring wideSuffix = wideText(suffix);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    // A folder deeper than MAX_PATH is searched in its "\\?\" form.
    const std::wstring pattern = longPath(path + "*" + std::string(suffix));
    WIN32_FIND_DATAW entry{};
    // FindExInfoBasic: no short names, which the system would make up for each entry.
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // The pattern also matches through short names ("x.ut3x" as X~1.UT3).
        if (endsWithIgnoringCase(entry.cFileName, wideSuffix)) names.push_back(utf8Text(entry.cFileName));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

std::string userSettingsFolder() {
    // %APPDATA% is the roaming application data folder of the user.
    wchar_t path[32768];
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", path, static_cast<DWORD>(std::size(path)));
    if (n == 0 || n >= std::size(path)) return {};
    return utf8Text(std::wstring_view(path, n)) + "\\Toravell";
}

}  // namespace toravell
