// The system's message box, error box and folder browser.
#include <shlobj.h>

#include "platform/system_library_win32.h"
#include "ui_win32/desktop.h"

namespace toravell {

namespace {

// Centres the message box on the screen whatever window it belongs to.
HHOOK centringHook = nullptr;

LRESULT CALLBACK centreOnActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        RECT r{};
        GetWindowRect(box, &r);
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        const int x = work.left + (work.right - work.left - (r.right - r.left)) / 2;
        const int y = work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2;
        SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The shell's folder browser, loaded the first time it is asked for: shell32
// and the libraries it brings would otherwise load with the program, which most
// runs never need.
struct ShellBrowser {
    decltype(&SHBrowseForFolderA) browse = nullptr;
    decltype(&SHGetPathFromIDListA) pathOf = nullptr;
    decltype(&ILFree) free = nullptr;
};

const ShellBrowser& shellBrowser() {
    static const ShellBrowser shell = [] {
        ShellBrowser s;
        const HMODULE shell32 = loadSystemLibrary("shell32.dll");
        s.browse = libraryFunction<decltype(s.browse)>(shell32, "SHBrowseForFolderA");
        s.pathOf = libraryFunction<decltype(s.pathOf)>(shell32, "SHGetPathFromIDListA");
        s.free = libraryFunction<decltype(s.free)>(shell32, "ILFree");
        return s;
    }();
    return shell;
}

}  // namespace

void showMessageBox(const MessageBoxArgs& args) {
    // No owner and task-modal: every window of the program is disabled while it
    // shows, also before the main window exists.
    UINT type = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (args.icon == BoxIcon::Error) type |= MB_ICONERROR;
    centringHook = SetWindowsHookExA(WH_CBT, &centreOnActivation, nullptr, GetCurrentThreadId());
    MessageBoxA(nullptr, args.text.c_str(), args.caption.c_str(), type);
    if (centringHook != nullptr) {
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
}

std::optional<std::string> showFolderBrowser(const FolderBrowserArgs& args, HWND owner) {
    const ShellBrowser& shell = shellBrowser();
    if (shell.browse == nullptr || shell.pathOf == nullptr || shell.free == nullptr) return std::nullopt;
    char name[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the whole shell namespace, from the desktop down
    info.pszDisplayName = name;
    info.lpszTitle = args.prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;

    // The browser needs COM on this thread, which the program itself enters only
    // at its first automation call: enter it until the picked folder is read.
    const ComApartment com;
    // A drive without a medium must not put up the system's "insert a disk" box.
    const UINT oldErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    LPITEMIDLIST picked = shell.browse(&info);
    SetErrorMode(oldErrorMode);

    std::optional<std::string> folder;
    if (picked != nullptr) {
        char path[MAX_PATH] = {};
        if (shell.pathOf(picked, path)) folder = std::string(path);  // a drive's root keeps its backslash: "C:\"
        shell.free(picked);
    }
    return folder;
}

}  // namespace toravell
