// The system's message box, error box and folder browser.
#include <objbase.h>
#include <shlobj.h>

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
    IMalloc* shellMalloc = nullptr;
    if (FAILED(SHGetMalloc(&shellMalloc)) || shellMalloc == nullptr) return std::nullopt;
    auto* buffer = static_cast<char*>(shellMalloc->Alloc(MAX_PATH));
    if (buffer == nullptr) {
        shellMalloc->Release();
        return std::nullopt;
    }
    buffer[0] = '\0';

    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;  // the whole shell namespace, from the desktop down
    info.pszDisplayName = buffer;
    info.lpszTitle = args.prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;

    // A drive without a medium must not put up the system's "insert a disk" box.
    const UINT oldErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    LPITEMIDLIST picked = SHBrowseForFolderA(&info);
    SetErrorMode(oldErrorMode);

    std::optional<std::string> folder;
    if (picked != nullptr) {
        SHGetPathFromIDListA(picked, buffer);
        shellMalloc->Free(picked);
        folder = std::string(buffer);  // a drive's root keeps its backslash: "C:\"
    }
    shellMalloc->Free(buffer);
    shellMalloc->Release();
    return folder;
}

}  // namespace toravell
