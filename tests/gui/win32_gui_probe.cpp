// A console helper for the Win32 GUI tests (win32_gui_probe.exe): it reads what
// another program's windows show (places, texts, ticks, focus) so a test script
// can aim real mouse and keyboard input and check the outcome. It never clicks or
// types itself.
//
//   gui_probe wait TITLE [SECONDS]       a shown window of that title: "left top right bottom
//                                        x y width height" (window rect, then the client area
//                                        on the screen)
//   gui_probe gone TITLE [SECONDS]       waits until no window of that title is shown
//   gui_probe control TITLE ID           "left top right bottom shown enabled" of child ID
//   gui_probe item TITLE ID K            screen rect of item K of list ID
//   gui_probe items TITLE ID [FIRST [N]] one line per item: "1|0 TAB text" (tick from item data)
//   gui_probe count TITLE ID             the number of items of list ID
//   gui_probe accname TITLE ID           the name the system's accessibility layer (MSAA)
//                                        gives control ID, as a screen reader reads it
//   gui_probe texts TITLE                the window's own text, then each child's text
//                                        (a text of several lines prints as several lines)
//   gui_probe children TITLE             one line per child: "id class shown text"
//   gui_probe boxicon TITLE              1 when the box shows an icon, else 0
//   gui_probe enabled TITLE              1 when the window takes input, 0 when disabled
//   gui_probe focus TITLE                the control ID holding the keyboard focus, or 0
//   gui_probe closebox TITLE             a screen point on the title bar's close box
//   gui_probe maxbox TITLE               a screen point on the title bar's maximise box
//   gui_probe menubar TITLE              a screen point on the first item of the menu bar
//   gui_probe frame TITLE                the frame's parts: "caption sysmenu minimize maximize sizable"
//   gui_probe owner TITLE                the title of the window that owns it, or nothing
//   gui_probe active                     the title of the foreground window
//   gui_probe popup [SECONDS]            the screen rect of the open pop-up menu
//   gui_probe tooltip [SECONDS]          the text of the tooltip shown (within SECONDS)
//   gui_probe listdrawn TITLE ID [SECONDS]  prints "ready", waits until list ID shows its first
//                                        item drawn on the screen; prints the wall-clock time
//                                        then, in ms
//   gui_probe changes SECONDS L T R B [L T R B]...  prints "ready", waits until each part of
//                                        the screen has changed; prints the wall-clock time each
//                                        did, in ms, one line each
//   gui_probe progress TITLE ID          "position low high" of progress bar ID
//   gui_probe answers TITLE INTERVAL_MS UNTIL_TITLE [SECONDS]  sends the window a message
//                                        that asks nothing (WM_NULL) every INTERVAL_MS and
//                                        times until it is answered; stops once a window
//                                        titled UNTIL_TITLE shows; prints "COUNT LONGEST MEDIAN"
//   gui_probe evershown TITLE ID UNTIL_TITLE [SECONDS]  prints "ready", then whether control ID
//                                        showed ("shown" or "never") before a window titled
//                                        UNTIL_TITLE did
//   gui_probe appears TITLE [SECONDS]    prints "ready", waits until the window shows; prints
//                                        the wall-clock time then, in ms
// Exit code 0 on success, 1 when the window or control is not there (in time).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
    const char* title;
    const char* className;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND hwnd, LPARAM data) {
    auto* s = reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(hwnd)) return TRUE;
    char text[512] = {};
    if (s->title != nullptr) {
        GetWindowTextA(hwnd, text, sizeof text);
        if (std::string(text) != s->title) return TRUE;
    }
    if (s->className != nullptr) {
        GetClassNameA(hwnd, text, sizeof text);
        if (std::string(text) != s->className) return TRUE;
    }
    s->found = hwnd;
    return FALSE;
}

HWND shownWindow(const char* title, const char* className = nullptr) {
    Search s{title, className, nullptr};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND waitFor(const char* title, const char* className, double seconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        if (HWND h = shownWindow(title, className)) return h;
        if (static_cast<LONG>(GetTickCount() - end) >= 0) return nullptr;
        Sleep(50);
    }
}

void printRect(const RECT& r) { std::printf("%ld %ld %ld %ld", r.left, r.top, r.right, r.bottom); }

// WM_GETTEXT itself: GetWindowText does not ask another process's controls, and
// the UTF-16 form because Wine hands the A form across processes unconverted.
// Printed in UTF-8, as the tests' own texts are written.
std::string textOf(HWND h) {
    wchar_t wide[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG, 5000, &copied);
    char text[16384] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

BOOL CALLBACK describeChild(HWND hwnd, LPARAM) {
    char className[128] = {};
    GetClassNameA(hwnd, className, sizeof className);
    std::printf("%d %s %d %s\n", GetDlgCtrlID(hwnd), className, IsWindowVisible(hwnd) ? 1 : 0, textOf(hwnd).c_str());
    return TRUE;
}

BOOL CALLBACK findIcon(HWND hwnd, LPARAM data) {
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof className);
    const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(hwnd) &&
        SendMessageA(hwnd, STM_GETICON, 0, 0) != 0)
        *reinterpret_cast<bool*>(data) = true;
    return TRUE;
}

BOOL CALLBACK printChild(HWND hwnd, LPARAM) {
    std::printf("%s\n", textOf(hwnd).c_str());
    return TRUE;
}

// Milliseconds since 1970 on the wall clock, as the scripts' `date +%s%3N`.
long long unixMillis() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<long long>((ticks - 116444736000000000ULL) / 10000);
}

// What the screen shows in a rectangle, one 0x00RRGGBB value per pixel.
std::vector<std::uint32_t> screenPixels(const RECT& r) {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0));
    if (pixels.empty()) return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    for (auto& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

bool hasInk(const std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t p : pixels)
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) return true;
    return false;
}

int fail(const char* what, const char* title) {
    std::fprintf(stderr, "gui_probe: %s: %s\n", what, title != nullptr ? title : "");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage", "see the source");
    const std::string command = argv[1];
    const char* title = argc > 2 ? argv[2] : nullptr;

    if (command == "active") {
        HWND active = GetForegroundWindow();
        std::printf("%s\n", active != nullptr ? textOf(active).c_str() : "");
        return 0;
    }
    if (command == "popup") {
        HWND menu = waitFor(nullptr, "#32768", argc > 2 ? std::atof(argv[2]) : 5.0);
        if (menu == nullptr) return fail("no pop-up menu", "");
        RECT r{};
        GetWindowRect(menu, &r);
        printRect(r);
        std::printf("\n");
        return 0;
    }
    if (command == "tooltip") {
        HWND tip = waitFor(nullptr, "tooltips_class32", argc > 2 ? std::atof(argv[2]) : 5.0);
        if (tip == nullptr) return fail("no tooltip shown", "");
        std::printf("%s\n", textOf(tip).c_str());
        return 0;
    }
    if (command == "changes") {
        const int rects = (argc - 3) / 4;
        if (argc < 7 || (argc - 3) % 4 != 0) return fail("missing rectangle", "");
        const DWORD end = GetTickCount() + static_cast<DWORD>(std::atof(argv[2]) * 1000);
        std::vector<RECT> watched;
        std::vector<std::vector<std::uint32_t>> before;
        for (int k = 0; k < rects; ++k) {
            char** a = argv + 3 + 4 * k;
            watched.push_back({std::atoi(a[0]), std::atoi(a[1]), std::atoi(a[2]), std::atoi(a[3])});
            before.push_back(screenPixels(watched.back()));
        }
        std::vector<long long> changed(static_cast<std::size_t>(rects), 0);
        std::printf("ready\n");
        std::fflush(stdout);
        for (int left = rects; left > 0; Sleep(1)) {
            if (static_cast<LONG>(GetTickCount() - end) >= 0) return fail("no change on the screen", "");
            for (std::size_t k = 0; k < watched.size(); ++k) {
                if (changed[k] != 0 || screenPixels(watched[k]) == before[k]) continue;
                changed[k] = unixMillis();
                --left;
            }
        }
        for (long long t : changed) std::printf("%lld\n", t);
        return 0;
    }
    if (title == nullptr) return fail("missing title for", command.c_str());
    if (command == "listdrawn") {
        if (argc < 4) return fail("missing control id for", command.c_str());
        const DWORD end = GetTickCount() + static_cast<DWORD>((argc > 4 ? std::atof(argv[4]) : 30.0) * 1000);
        std::printf("ready\n");
        std::fflush(stdout);
        for (;; Sleep(1)) {
            if (static_cast<LONG>(GetTickCount() - end) >= 0) return fail("list not drawn", title);
            HWND window = shownWindow(title);
            HWND list = window != nullptr ? GetDlgItem(window, std::atoi(argv[3])) : nullptr;
            if (list == nullptr || !IsWindowVisible(list) || SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0) continue;
            // The first row, right of where a tick box would be.
            POINT origin{0, 0};
            ClientToScreen(list, &origin);
            RECT client{};
            GetClientRect(list, &client);
            const auto height = static_cast<LONG>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
            const RECT row{origin.x + height + 4, origin.y, origin.x + client.right, origin.y + height};
            if (hasInk(screenPixels(row))) break;
        }
        std::printf("%lld\n", unixMillis());
        return 0;
    }

    if (command == "evershown") {
        if (argc < 5) return fail("missing control id or title for", command.c_str());
        HWND window = waitFor(title, nullptr, 20);
        HWND control = window != nullptr ? GetDlgItem(window, std::atoi(argv[3])) : nullptr;
        if (control == nullptr) return fail("no such control in", title);
        const DWORD end = GetTickCount() + static_cast<DWORD>((argc > 5 ? std::atof(argv[5]) : 60.0) * 1000);
        std::printf("ready\n");
        std::fflush(stdout);
        bool shown = false;
        for (;; Sleep(1)) {
            shown = shown || IsWindowVisible(control);
            if (shownWindow(argv[4]) != nullptr) break;
            if (static_cast<LONG>(GetTickCount() - end) >= 0) return fail("no window", argv[4]);
        }
        std::printf("%s\n", shown ? "shown" : "never");
        return 0;
    }
    if (command == "appears") {
        std::printf("ready\n");
        std::fflush(stdout);
        const DWORD end = GetTickCount() + static_cast<DWORD>((argc > 3 ? std::atof(argv[3]) : 60.0) * 1000);
        for (;; Sleep(1)) {
            if (shownWindow(title) != nullptr) break;
            if (static_cast<LONG>(GetTickCount() - end) >= 0) return fail("no window", title);
        }
        std::printf("%lld\n", unixMillis());
        return 0;
    }
    if (command == "answers") {
        if (argc < 5) return fail("missing interval or title for", command.c_str());
        const double interval = std::atof(argv[3]);
        const char* until = argv[4];
        const DWORD end = GetTickCount() + static_cast<DWORD>((argc > 5 ? std::atof(argv[5]) : 300.0) * 1000);
        HWND window = waitFor(title, nullptr, 20);
        if (window == nullptr) return fail("no window", title);
        LARGE_INTEGER frequency{}, start{}, round{}, answered{};
        QueryPerformanceFrequency(&frequency);
        const auto ms = [&](const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
            return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
        };
        std::vector<double> times;
        for (;;) {
            if (HWND shown = shownWindow(until)) {
                char className[64] = {};
                GetClassNameA(shown, className, sizeof className);
                std::fprintf(stderr, "gui_probe: %s shown (%s, %p)\n", until, className, static_cast<void*>(shown));
                break;
            }
            if (static_cast<LONG>(GetTickCount() - end) >= 0) {
                std::fprintf(stderr, "gui_probe: time is up\n");
                break;
            }
            QueryPerformanceCounter(&round);
            DWORD_PTR result = 0;
            QueryPerformanceCounter(&start);
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result)) {
                if (!IsWindow(window)) {
                    std::fprintf(stderr, "gui_probe: the window is gone\n");
                    break;
                }
                return fail("no answer within 30 s from", title);
            }
            QueryPerformanceCounter(&answered);
            times.push_back(ms(start, answered));
            const double left = interval - ms(round, answered);
            if (left > 0) Sleep(static_cast<DWORD>(left));
        }
        if (times.empty()) return fail("no answer timed from", title);
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%zu %.3f %.3f\n", times.size(), sorted.back(), sorted[sorted.size() / 2]);
        return 0;
    }
    if (command == "wait") {
        HWND h = waitFor(title, nullptr, argc > 3 ? std::atof(argv[3]) : 20.0);
        if (h == nullptr) return fail("no window", title);
        RECT r{};
        GetWindowRect(h, &r);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        RECT client{};
        GetClientRect(h, &client);
        printRect(r);
        std::printf(" %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
        return 0;
    }
    if (command == "gone") {
        const DWORD end = GetTickCount() + static_cast<DWORD>((argc > 3 ? std::atof(argv[3]) : 20.0) * 1000);
        while (shownWindow(title) != nullptr) {
            if (static_cast<LONG>(GetTickCount() - end) >= 0) return fail("still shown", title);
            Sleep(50);
        }
        return 0;
    }

    HWND window = shownWindow(title);
    if (window == nullptr) return fail("no window", title);

    if (command == "texts") {
        std::printf("%s\n", textOf(window).c_str());
        EnumChildWindows(window, &printChild, 0);
        return 0;
    }
    if (command == "boxicon") {
        bool icon = false;
        EnumChildWindows(window, &findIcon, reinterpret_cast<LPARAM>(&icon));
        std::printf("%d\n", icon ? 1 : 0);
        return 0;
    }
    if (command == "children") {
        EnumChildWindows(window, &describeChild, 0);
        return 0;
    }
    if (command == "enabled") {
        std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
        return 0;
    }
    if (command == "focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        int id = 0;
        if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr && IsChild(window, info.hwndFocus))
            id = GetDlgCtrlID(info.hwndFocus);
        std::printf("%d\n", id);
        return 0;
    }
    if (command == "frame") {
        const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        const struct {
            LONG_PTR bit;
            const char* name;
        } parts[] = {{WS_CAPTION, "caption"}, {WS_SYSMENU, "sysmenu"}, {WS_MINIMIZEBOX, "minimize"},
                     {WS_MAXIMIZEBOX, "maximize"}, {WS_THICKFRAME, "sizable"}};
        const char* separator = "";
        for (const auto& part : parts)
            if ((style & part.bit) == part.bit) {
                std::printf("%s%s", separator, part.name);
                separator = " ";
            }
        std::printf("\n");
        return 0;
    }
    if (command == "owner") {
        HWND owner = GetWindow(window, GW_OWNER);
        std::printf("%s\n", owner != nullptr ? textOf(owner).c_str() : "");
        return 0;
    }
    if (command == "closebox" || command == "maxbox" || command == "menubar") {
        // Ask the window itself which part of its frame lies where.
        const LRESULT wanted = command == "closebox" ? HTCLOSE : command == "maxbox" ? HTMAXBUTTON : HTMENU;
        RECT r{};
        GetWindowRect(window, &r);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        for (LONG y = r.top; y < origin.y; ++y) {
            if (command != "menubar") {
                for (LONG x = r.right - 1; x > r.left; --x)
                    if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == wanted) {
                        // The middle of the box, not its edge.
                        std::printf("%ld %ld\n", x - 6, y + 6);
                        return 0;
                    }
            } else if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 20, y)) == wanted) {
                std::printf("%ld %ld\n", origin.x + 20, y + 5);
                return 0;
            }
        }
        return fail("no such part of the frame", title);
    }
    if (argc < 4) return fail("missing control id for", command.c_str());
    HWND control = GetDlgItem(window, std::atoi(argv[3]));
    if (control == nullptr) return fail("no control", argv[3]);

    if (command == "control") {
        RECT r{};
        GetWindowRect(control, &r);
        printRect(r);
        std::printf(" %d %d\n", IsWindowVisible(control) ? 1 : 0, IsWindowEnabled(control) ? 1 : 0);
        return 0;
    }
    if (command == "accname") {
        CoInitialize(nullptr);
        // IAccessible's interface id, spelled out: not every import library has it.
        const IID iAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        IAccessible* accessible = nullptr;
        HRESULT made = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), iAccessible,
                                                  reinterpret_cast<void**>(&accessible));
        if (FAILED(made) || accessible == nullptr)
            made = CreateStdAccessibleObject(control, OBJID_CLIENT, iAccessible, reinterpret_cast<void**>(&accessible));
        if (FAILED(made) || accessible == nullptr) {
            std::fprintf(stderr, "gui_probe: accessible object: %08lx\n", static_cast<unsigned long>(made));
            return fail("no accessible object for control", argv[3]);
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        const HRESULT got = accessible->get_accName(self, &name);
        char text[1024] = {};
        if (got == S_OK && name != nullptr)
            WideCharToMultiByte(CP_UTF8, 0, name, -1, text, sizeof text, nullptr, nullptr);
        SysFreeString(name);
        accessible->Release();
        if (FAILED(got)) std::fprintf(stderr, "gui_probe: get_accName: %08lx\n", static_cast<unsigned long>(got));
        std::printf("%s\n", text);
        return 0;
    }
    if (command == "progress") {
        HWND window = shownWindow(title);
        HWND bar = window != nullptr && argc > 3 ? GetDlgItem(window, std::atoi(argv[3])) : nullptr;
        if (bar == nullptr) return fail("no such progress bar in", title);
        // The range's ends one at a time: a pointer to a PBRANGE does not cross processes.
        std::printf("%d %d %d\n", static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)),
                    static_cast<int>(SendMessageW(bar, PBM_GETRANGE, TRUE, 0)),
                    static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0)));
        return 0;
    }
    if (command == "count") {
        std::printf("%ld\n", static_cast<long>(SendMessageA(control, LB_GETCOUNT, 0, 0)));
        return 0;
    }
    if (command == "items") {
        const LRESULT count = SendMessageA(control, LB_GETCOUNT, 0, 0);
        const LRESULT first = argc > 4 ? std::atol(argv[4]) : 0;
        const LRESULT last = argc > 5 ? std::min<LRESULT>(count, first + std::atol(argv[5])) : count;
        for (LRESULT k = first; k < last; ++k) {
            // Asked for in UTF-16: Wine hands the A form across processes unconverted.
            // Printed in UTF-8.
            wchar_t wide[1024] = {};
            SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(wide));
            char text[4096] = {};
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            const LRESULT data = SendMessageA(control, LB_GETITEMDATA, static_cast<WPARAM>(k), 0);
            std::printf("%d\t%s\n", data == 1 ? 1 : 0, text);
        }
        return 0;
    }
    if (command == "item") {
        if (argc < 5) return fail("missing item index", "");
        const int k = std::atoi(argv[4]);
        // Computed from the item height and the first item shown: the item's
        // rectangle itself cannot be asked for from another process everywhere.
        const LRESULT height = SendMessageA(control, LB_GETITEMHEIGHT, 0, 0);
        const LRESULT top = SendMessageA(control, LB_GETTOPINDEX, 0, 0);
        POINT origin{0, 0};
        ClientToScreen(control, &origin);
        RECT client{};
        GetClientRect(control, &client);
        const LONG y = origin.y + static_cast<LONG>((k - top) * height);
        std::printf("%ld %ld %ld %ld\n", origin.x, y, origin.x + client.right, y + static_cast<LONG>(height));
        return 0;
    }
    return fail("unknown command", command.c_str());
}
