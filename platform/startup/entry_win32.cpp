// The first instruction of the Windows programs: before the C runtime starts,
// before any library is loaded at run time, take the program's folder and the
// working folder (a Cache folder, a Downloads folder: anyone may put files
// there) out of the places the system looks for libraries. The libraries the
// programs load later come from the system folder only, and so do the libraries
// those load in turn (shell32 loads shcore by name). Runs before the runtime
// is set up: system calls only, no C++ runtime, no static objects.
#include <windows.h>

namespace {

void searchSystemFolderOnly() {
    // Windows 8 and later, and 7 with its update KB2533623; looked up, so that
    // a Windows 7 without it still starts, with the current folder taken out.
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    const auto set = reinterpret_cast<SetDefaultDirectories>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (set == nullptr || !set(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

#if defined(_MSC_VER)
extern "C" DWORD WINAPI mainCRTStartup(LPVOID);
extern "C" DWORD WINAPI toravellGuiStart(LPVOID peb) {
    searchSystemFolderOnly();
    return mainCRTStartup(peb);
}
extern "C" DWORD WINAPI toravellConsoleStart(LPVOID peb) {
    searchSystemFolderOnly();
    return mainCRTStartup(peb);
}
#else
// MinGW's start-up routines for the two subsystems; both end in main().
extern "C" int WinMainCRTStartup(void);
extern "C" int mainCRTStartup(void);
extern "C" int toravellGuiStart(void) {
    searchSystemFolderOnly();
    return WinMainCRTStartup();
}
extern "C" int toravellConsoleStart(void) {
    searchSystemFolderOnly();
    return mainCRTStartup();
}
#endif
