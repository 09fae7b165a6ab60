#include <windows.h>
#include <shlobj.h>

#include "platform/places.h"
#include "platform/system_library_win32.h"

namespace toravell {

std::vector<std::string> documentsFolders() {
    // From the shell, not from %USERPROFILE%: users move their Documents folder.
    // shell32 is loaded only here, when the program was started outside a Cache
    // folder: loaded with the program, it and its libraries would slow every start.
    const auto getFolderPath =
        libraryFunction<decltype(&SHGetFolderPathA)>(loadSystemLibrary("shell32.dll"), "SHGetFolderPathA");
    char path[MAX_PATH];
    if (getFolderPath == nullptr || FAILED(getFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return {path};
}

std::string programFile() {
    char path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return {};
    return std::string(path, n);
}

}  // namespace toravell
