// How the texts of another program's window fit their controls, measured with
// each control's own font: a font cannot be used from another process, so
// this hooks win32_text_fit_hook.dll (beside it) into the window's thread,
// where the library measures and answers through shared memory (see that
// file for the lines printed). Used by the GUI tests with text_fit.sh.
//
//   win32_text_fit TITLE DESIGN_SIZE [ID=button|checkbox]...
//
// TITLE in UTF-8; DESIGN_SIZE the design's font height at 96 dots per inch;
// each ID=KIND names an owner-drawn control that draws its caption (a picture
// button draws none). Prints "window left top right bottom width height" (the
// window on the screen, and its client area's size), then a line for each
// control. Exit code 1 when there is no such window or no
// answer.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "win32_text_fit.h"

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND h, LPARAM data) {
    auto& s = *reinterpret_cast<Search*>(data);
    wchar_t text[512] = {};
    GetWindowTextW(h, text, 512);
    if (!IsWindowVisible(h) || std::wcscmp(text, s.title) != 0) return TRUE;
    s.found = h;
    return FALSE;
}

int fail(const char* what) {
    std::fprintf(stderr, "win32_text_fit: %s\n", what);
    return 1;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) return fail("usage: win32_text_fit TITLE DESIGN_SIZE [ID=KIND]...");
    Search search{arguments[1], nullptr};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) return fail("no such window");

    HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TextFitRequest),
                                       kTextFitMemory);
    auto* request =
        shared ? static_cast<TextFitRequest*>(MapViewOfFile(shared, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TextFitRequest)))
               : nullptr;
    if (request == nullptr) return fail("no shared memory");
    request->window = reinterpret_cast<INT_PTR>(search.found);
    request->designSize = _wtoi(arguments[2]);
    for (int k = 3; k < count && request->kindCount < 32; ++k) {
        const wchar_t* equals = std::wcschr(arguments[k], L'=');
        if (equals == nullptr) continue;
        auto& named = request->kinds[request->kindCount++];
        named.id = _wtoi(arguments[k]);
        WideCharToMultiByte(CP_UTF8, 0, equals + 1, -1, named.kind, sizeof named.kind - 1, nullptr, nullptr);
    }
    InterlockedExchange(&request->state, 0);

    wchar_t library[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, library, MAX_PATH);
    std::wstring path(library);
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"win32_text_fit_hook.dll";
    HMODULE hook = LoadLibraryW(path.c_str());
    const auto procedure =
        hook ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hook, "textFitHook"))) : nullptr;
    if (procedure == nullptr) return fail("no win32_text_fit_hook.dll beside the program");
    const DWORD thread = GetWindowThreadProcessId(search.found, nullptr);
    HHOOK hooked = SetWindowsHookExW(WH_GETMESSAGE, procedure, hook, thread);
    if (hooked == nullptr) return fail("the hook was refused");

    // Each message the window's thread takes runs the hook; nudged until it answers.
    bool answered = false;
    for (int k = 0; k < 200 && !answered; ++k) {
        PostMessageW(search.found, WM_NULL, 0, 0);
        Sleep(50);
        answered = request->state == 2;
    }
    UnhookWindowsHookEx(hooked);
    if (!answered) return fail("the window did not answer");
    RECT r{}, client{};
    GetWindowRect(search.found, &r);
    GetClientRect(search.found, &client);
    std::printf("window %ld %ld %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom, client.right, client.bottom);
    std::fputs(request->report, stdout);
    return 0;
}
