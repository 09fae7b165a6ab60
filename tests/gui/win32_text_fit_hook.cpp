// The measuring half of win32_text_fit: a library that win32_text_fit.exe
// hooks into the thread of the program under test, so that it runs there, on
// the window's own thread, where each control's font can be selected into a
// device context (a font is no use to another process). It measures every
// child of the window the probe names and hands the lines back through the
// probe's shared memory:
//   id kind shown x y width height [needed room size designSize [neededHeight roomHeight]]
// in pixels of the window's client area. `needed` is the width the text is
// drawn in and `room` the width it has; a caption the front end squeezes to
// fit (an owner-drawn button or tick box, a group box's narrowed face) is
// drawn in its room, its `size` then the font's height times the squeeze, as
// if the text were that much smaller. A rich text box whose lines wrap needs
// more lines than it has: its height says so.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "win32_text_fit.h"

namespace {

int px(int n) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(n, dpi > 0 ? dpi : 96, 96);
}

std::wstring textOf(HWND h) {
    const int length = GetWindowTextLengthW(h);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(h, text.data(), length + 1)));
    return text;
}

SIZE extent(HFONT font, const std::wstring& text, UINT format) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &r,
              format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// The font as designed, without the narrowing the front end may have given it.
HFONT unnarrowed(HFONT font, LOGFONTW& described) {
    GetObjectW(font, sizeof described, &described);
    LOGFONTW whole = described;
    whole.lfWidth = 0;
    return CreateFontIndirectW(&whole);
}

struct Fit {
    int needed, room, size, designSize, neededHeight = 0, roomHeight = 0;
};

// A caption drawn on one line in `room`, squeezed when its face is wider.
Fit squeezed(HFONT font, const std::wstring& text, int room, int designSize) {
    LOGFONTW described{};
    HFONT whole = unnarrowed(font, described);
    const int natural = extent(whole, text, DT_SINGLELINE).cx;
    DeleteObject(whole);
    const int height = std::abs(described.lfHeight);
    if (natural <= room) return {natural, room, height, designSize};
    return {room, room, static_cast<int>(std::floor(height * static_cast<double>(room) / natural)), designSize};
}

// A rich text box: its own font from its character format, its formatting
// rectangle, and the lines it shows once it wrapped what was too long.
Fit richTextFit(HWND h, int designSize) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC;
    SendMessageW(h, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    HDC screen = GetDC(nullptr);
    const int height = MulDiv(format.yHeight, GetDeviceCaps(screen, LOGPIXELSY), 1440);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontW(-height, 0, 0, 0, (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL,
                             (format.dwEffects & CFE_ITALIC) ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                             format.szFaceName);
    RECT area{};
    SendMessageW(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    // Its lines as the program set them, whichever line ends the box hands back.
    const std::wstring text = textOf(h);
    std::vector<std::wstring> shown(1);
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != L'\r' && text[k] != L'\n') {
            shown.back() += text[k];
            continue;
        }
        if (text[k] == L'\r' && k + 1 < text.size() && text[k + 1] == L'\n') ++k;
        shown.emplace_back();
    }
    int widest = 0;
    for (const std::wstring& line : shown) widest = std::max<int>(widest, extent(font, line, DT_SINGLELINE).cx);
    TEXTMETRICW metrics{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    const int lineCount = static_cast<int>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
    return {widest, area.right - area.left, height, designSize, lineCount * metrics.tmHeight, area.bottom - area.top};
}

struct Measure {
    TextFitRequest* request;
    HWND form;
    std::map<int, std::string> kinds;  // the owner-drawn controls' kinds, from the probe
    std::string report;
};

BOOL CALLBACK measureChild(HWND h, LPARAM data) {
    auto& m = *reinterpret_cast<Measure*>(data);
    if (GetParent(h) != m.form) return TRUE;
    const int id = GetDlgCtrlID(h);
    wchar_t className[64] = {};
    GetClassNameW(h, className, 64);
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, m.form, reinterpret_cast<POINT*>(&r), 2);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    const std::wstring text = textOf(h);
    const int designSize = px(m.request->designSize);
    const int width = r.right - r.left;
    std::string kind = "control";
    Fit fit{};
    bool measured = false;
    if (lstrcmpiW(className, L"Static") == 0) {
        kind = "label";
        // A label grows with its text, up to the window's edge.
        RECT client{};
        GetClientRect(m.form, &client);
        LOGFONTW described{};
        GetObjectW(font, sizeof described, &described);
        fit = {extent(font, text, DT_EXPANDTABS).cx, client.right - r.left, std::abs(described.lfHeight), designSize};
        measured = !text.empty();
    } else if (lstrcmpiW(className, L"Button") == 0 && (style & 0x0F) == BS_GROUPBOX) {
        kind = "groupbox";
        fit = squeezed(font, text, width - px(18), designSize);
        measured = !text.empty();
    } else if (lstrcmpiW(className, L"Button") == 0) {
        const auto named = m.kinds.find(id);
        kind = named == m.kinds.end() ? "bitbtn" : named->second;
        if (kind == "button") fit = squeezed(font, text, width - 2 * px(4), designSize), measured = true;
        if (kind == "checkbox") fit = squeezed(font, text, width - px(13) - px(4) - px(3), designSize), measured = true;
    } else if (lstrcmpiW(className, L"Edit") == 0) {
        kind = "edit";
        if (style & ES_READONLY) {
            const LRESULT margins = SendMessageW(h, EM_GETMARGINS, 0, 0);
            RECT client{};
            GetClientRect(h, &client);
            const int room = client.right - LOWORD(margins) - HIWORD(margins) - 2;
            LOGFONTW described{};
            GetObjectW(font, sizeof described, &described);
            // A field that had to cut its text shows "..." where its start was.
            const bool cut = text.rfind(L"...", 0) == 0;
            const int needed = cut ? room + 1 : extent(font, text, DT_SINGLELINE).cx;
            fit = {needed, room, std::abs(described.lfHeight), designSize};
            measured = true;
        }
    } else if (wcsncmp(className, L"RichEdit", 8) == 0 || wcsncmp(className, L"RICHEDIT", 8) == 0) {
        kind = "richedit";
        fit = richTextFit(h, designSize);
        measured = true;
    } else if (lstrcmpiW(className, L"ListBox") == 0) {
        kind = "listbox";
    }
    char line[256];
    std::snprintf(line, sizeof line, "%d %s %d %ld %ld %d %ld", id, kind.c_str(), IsWindowVisible(h) ? 1 : 0, r.left,
                  r.top, width, r.bottom - r.top);
    m.report += line;
    if (measured) {
        std::snprintf(line, sizeof line, " %d %d %d %d", fit.needed, fit.room, fit.size, fit.designSize);
        m.report += line;
        if (fit.roomHeight > 0) {
            std::snprintf(line, sizeof line, " %d %d", fit.neededHeight, fit.roomHeight);
            m.report += line;
        }
    }
    m.report += '\n';
    return TRUE;
}

void answer(TextFitRequest& request) {
    Measure m{&request, reinterpret_cast<HWND>(static_cast<INT_PTR>(request.window)), {}, {}};
    for (int k = 0; k < request.kindCount; ++k) m.kinds[request.kinds[k].id] = request.kinds[k].kind;
    EnumChildWindows(m.form, &measureChild, reinterpret_cast<LPARAM>(&m));
    const std::size_t n = std::min(m.report.size(), sizeof request.report - 1);
    m.report.copy(request.report, n);
    request.report[n] = '\0';
}

}  // namespace

// Called on the program's thread for each message it takes from its queue:
// the first one after the probe asked measures, once.
extern "C" __declspec(dllexport) LRESULT CALLBACK textFitHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) {
        if (HANDLE shared = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kTextFitMemory)) {
            if (auto* request = static_cast<TextFitRequest*>(
                    MapViewOfFile(shared, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(TextFitRequest)))) {
                if (InterlockedCompareExchange(&request->state, 1, 0) == 0) {
                    answer(*request);
                    InterlockedExchange(&request->state, 2);
                }
                UnmapViewOfFile(request);
            }
            CloseHandle(shared);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
