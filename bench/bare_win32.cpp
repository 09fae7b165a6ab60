// The smallest Win32 window program, built as toravell.exe is (static, same flags,
// entry through main, but no resources): the start-up benchmark's baseline for
// what any window costs before Toravell's own work. Built with
// BARE_COMMON_CONTROLS (and the program's manifest), it also loads Common
// Controls 6 as toravell.exe does: what the system's look costs any program.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#ifdef BARE_COMMON_CONTROLS
#include <commctrl.h>
#endif

namespace {

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main() {
#ifdef BARE_COMMON_CONTROLS
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
#endif
    WNDCLASSA wc{};
    wc.lpfnWndProc = &windowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BareWin32";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "BareWin32", "Bare Win32", WS_OVERLAPPEDWINDOW, 187, 159, 265, 383, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
