// The system's message box, error box and folder browser.
#include <shlobj.h>

#include <string>

#include "platform/win32/system_library_win32.h"
#include "platform/win32/unicode_win32.h"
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
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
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
// runs never need. The W functions: paths are UTF-8 inside the program and
// UTF-16 at the system's calls, so any folder name comes back whole.
struct ShellBrowser {
    decltype(&SHBrowseForFolderW) browse = nullptr;
    decltype(&SHGetPathFromIDListW) pathOf = nullptr;
    decltype(&ILFree) free = nullptr;
};

const ShellBrowser& shellBrowser() {
    static const ShellBrowser shell = [] {
        ShellBrowser s;
        const HMODULE shell32 = loadSystemLibrary("shell32.dll");
        s.browse = libraryFunction<decltype(s.browse)>(shell32, "SHBrowseForFolderW");
        s.pathOf = libraryFunction<decltype(s.pathOf)>(shell32, "SHGetPathFromIDListW");
        s.free = libraryFunction<decltype(s.free)>(shell32, "ILFree");
        return s;
    }();
    return shell;
}

// Opens the browser at the folder asked for, shown and selected.
int CALLBACK startAt(HWND browser, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED && folder != 0) {
        SendMessageW(browser, BFFM_SETEXPANDED, TRUE, folder);
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, folder);
    }
    return 0;
}

}  // namespace

void showMessageBox(const MessageBoxArgs& args) {
    // No owner and task-modal: every window of the program is disabled while it
    // shows, also before the main window exists.
    UINT type = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (args.icon == BoxIcon::Error) type |= MB_ICONERROR;
    if (args.icon == BoxIcon::Information) type |= MB_ICONINFORMATION;
    centringHook = SetWindowsHookExW(WH_CBT, &centreOnActivation, nullptr, GetCurrentThreadId());
    MessageBoxW(nullptr, wideText(args.text).c_str(), wideText(args.caption).c_str(), type);
    if (centringHook != nullptr) {
        UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
}

std::optional<std::string> showFolderBrowser(const FolderBrowserArgs& args, HWND owner) {
    const ShellBrowser& shell = shellBrowser();
    if (shell.browse == nullptr || shell.pathOf == nullptr || shell.free == nullptr) return std::nullopt;
    wchar_t name[MAX_PATH] = {};
    const std::wstring prompt = wideText(args.prompt);
    // Opened at the start folder only when it is one: else at the desktop, at the top.
    std::wstring start = wideText(args.startFolder);
    const DWORD attributes = start.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(start.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) start.clear();
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the whole shell namespace, from the desktop down
    info.pszDisplayName = name;
    info.lpszTitle = prompt.c_str();
    // The resizable browser with its "Make New Folder" button: the help text
    // asks the player to make the custom maps folder when it is missing.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = &startAt;
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());

    // The browser needs COM on this thread, which the program itself enters only
    // at its first automation call: enter it until the picked folder is read.
    const ComApartment com;
    // A drive without a medium must not put up the system's "insert a disk" box.
    const UINT oldErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    LPITEMIDLIST picked = shell.browse(&info);
    SetErrorMode(oldErrorMode);

    std::optional<std::string> folder;
    if (picked != nullptr) {
        wchar_t path[MAX_PATH] = {};
        if (shell.pathOf(picked, path)) folder = utf8Text(path);  // a drive's root keeps its backslash: "C:\"
        shell.free(picked);
    }
    return folder;
}

}  // namespace toravell
