#include "ui_win32/widgets.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/win32/system_library_win32.h"
#include "platform/win32/unicode_win32.h"
#include "ui_win32/lists.h"

namespace toravell {

namespace {

// The rich-text class of the newest rich edit library the system has.
const wchar_t* richEditClass() {
    static const wchar_t* const name = [] {
        if (loadSystemLibrary("Msftedit.dll") != nullptr) return L"RICHEDIT50W";
        if (loadSystemLibrary("Riched20.dll") != nullptr) return RICHEDIT_CLASSW;
        return L"EDIT";  // no rich edit library: a plain multi-line edit still shows the text
    }();
    return name;
}

struct NativeKind {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

NativeKind nativeKind(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX, 0};
        case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOTIFY, 0};
        case ControlKind::Edit: return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        // Owner-drawn, as the tick box, so the caption keeps its font however it fits.
        case ControlKind::Button: return {L"BUTTON", BS_OWNERDRAW, 0};
        case ControlKind::BitBtn: return {L"BUTTON", BS_OWNERDRAW, 0};
        // Owner-drawn, so its caption is drawn in its own font (drawTickBox).
        case ControlKind::CheckBox: return {L"BUTTON", BS_OWNERDRAW, 0};
        case ControlKind::ListBox:
        case ControlKind::CheckListBox: return {L"LISTBOX", listStyle(), WS_EX_CLIENTEDGE};
        case ControlKind::ProgressBar: return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
        case ControlKind::RichEdit:
            // The scroll bar shows only when the text is longer than the box.
            return {richEditClass(), ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

bool takesFocus(ControlKind kind) {
    return kind != ControlKind::GroupBox && kind != ControlKind::Label && kind != ControlKind::ProgressBar;
}


void setText(HWND hwnd, const std::string& text) { SetWindowTextW(hwnd, wideText(text).c_str()); }

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    return text;
}

// A text too wide for the edit, its start given way to "...": the end of a
// folder path is what tells one from another.
std::string textShowingEnd(HWND edit, HFONT font, const std::string& text) {
    RECT client{};
    GetClientRect(edit, &client);
    const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
    const int room = client.right - LOWORD(margins) - HIWORD(margins) - 2;
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font);
    const auto width = [&](const std::wstring& t) {
        SIZE size{};
        GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &size);
        return size.cx;
    };
    // Cut in UTF-16, where a letter is one unit (two for a surrogate pair, kept together).
    const std::wstring wide = wideText(text);
    std::string shown = text;
    if (room > 0 && width(wide) > room) {
        std::size_t from = 0;
        const auto next = [&](std::size_t k) {
            return k + (IS_HIGH_SURROGATE(wide[k]) && k + 1 < wide.size() ? 2 : 1);
        };
        while (from < wide.size() && width(L"..." + wide.substr(from)) > room) from = next(from);
        shown = "..." + utf8Text(wide.substr(from));
    }
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return shown;
}

// A label sizes itself to its text, as a designer's label does; an empty caption
// is measured as a space so the label keeps a height.
SIZE labelSize(HWND hwnd, HFONT font, const std::string& caption) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    const std::wstring text = caption.empty() ? std::wstring(L" ") : wideText(caption);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// What belongs to the kind: caption, text, ticks, items, lines, picture.
void syncContent(Widget& w, bool fontChanged) {
    Control& c = w.model;
    switch (c.kind) {
        case ControlKind::GroupBox:
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::CheckBox: {
            const std::string& caption =
                c.kind == ControlKind::GroupBox ? static_cast<GroupBox&>(c).caption
                : c.kind == ControlKind::Label  ? static_cast<Label&>(c).caption
                : c.kind == ControlKind::Button ? static_cast<Button&>(c).caption
                                                : static_cast<CheckBox&>(c).caption;
            if (!w.synced || caption != w.text) {
                setText(w.hwnd, caption);
                w.text = caption;
            }
            if (c.kind == ControlKind::CheckBox) {
                const bool checked = static_cast<CheckBox&>(c).checked;
                if (!w.synced || checked != w.checked) {
                    w.checked = checked;
                    InvalidateRect(w.hwnd, nullptr, FALSE);
                }
            }
            break;
        }
        case ControlKind::Edit: {
            auto& e = static_cast<Edit&>(c);
            if (!w.synced || e.text != w.text || fontChanged) {
                w.text = e.text;  // first, so the change notification finds nothing new
                setText(w.hwnd, e.showEnd && e.readOnly ? textShowingEnd(w.hwnd, w.font, e.text) : e.text);
            }
            if (!w.synced || e.readOnly != w.readOnly) {
                SendMessageW(w.hwnd, EM_SETREADONLY, e.readOnly ? TRUE : FALSE, 0);
                w.readOnly = e.readOnly;
            }
            break;
        }
        case ControlKind::BitBtn: {
            const auto& b = static_cast<BitBtn&>(c);
            if (!w.synced || b.picture != w.picture) {
                w.picture = b.picture;
                InvalidateRect(w.hwnd, nullptr, TRUE);
            }
            // Owner-drawn, the button never shows its text; screen readers
            // and other programs read it as the button's name.
            if (!w.synced || b.caption != w.text) {
                setText(w.hwnd, b.caption);
                w.text = b.caption;
            }
            break;
        }
        case ControlKind::ListBox:
        case ControlKind::CheckListBox:
            syncList(w);
            break;
        case ControlKind::RichEdit: {
            auto& r = static_cast<RichEdit&>(c);
            if (!w.synced || fontChanged || r.lines != w.lines) {
                setText(w.hwnd, joinLines(r.lines));
                w.lines = r.lines;
            }
            if (!w.synced || r.readOnly != w.readOnly) {
                SendMessageW(w.hwnd, EM_SETREADONLY, r.readOnly ? TRUE : FALSE, 0);
                w.readOnly = r.readOnly;
            }
            break;
        }
        case ControlKind::ProgressBar: {
            // In thousandths: the bar's range is 32-bit, the model's counts are not.
            const auto& p = static_cast<const ProgressBar&>(c);
            const int now = p.maximum == 0 ? 0 : static_cast<int>(std::min(p.position, p.maximum) * 1000 / p.maximum);
            if (!w.synced) SendMessageW(w.hwnd, PBM_SETRANGE32, 0, 1000);
            if (now != w.progress) {
                SendMessageW(w.hwnd, PBM_SETPOS, static_cast<WPARAM>(now), 0);
                w.progress = now;
            }
            break;
        }
    }
}

}  // namespace

Metrics screenMetrics() {
    HDC screen = GetDC(nullptr);
    Metrics m;
    m.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (m.dpi <= 0) m.dpi = 96;
    return m;
}

namespace {

// lfWidth 0 is the face's own width; a positive one narrows the face.
HFONT makeFont(const Font& font, const Metrics& m, int width) {
    using Key = std::tuple<std::string, int, bool, bool, int, int>;
    static std::map<Key, HFONT> fonts;
    const Key key{font.name, font.height, font.bold, font.italic, m.dpi, width};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // A negative height asks for the character height; the system picks a
    // substitute when the face is not installed.
    HFONT f = CreateFontW(-m.px(font.height), width, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic ? TRUE : FALSE,
                          FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, wideText(font.name).c_str());
    if (f == nullptr) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts.emplace(key, f);
    return f;
}

int textWidth(HDC dc, HFONT font, const std::string& text) {
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    const std::wstring wide = wideText(text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    return r.right - r.left;
}

// The width a rich text box's lines have: the box less its sunken edge and
// margins, and less the scroll bar when the lines are more than it shows.
int richTextRoom(HFONT font, std::size_t lineCount, const Rect& bounds, const Metrics& m) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int room = m.px(bounds.width) - 2 * GetSystemMetrics(SM_CXEDGE) - m.px(8);
    const int inside = m.px(bounds.height) - 2 * GetSystemMetrics(SM_CYEDGE) - m.px(4);
    if (static_cast<long long>(lineCount) * tm.tmHeight > inside) room -= GetSystemMetrics(SM_CXVSCROLL);
    return room;
}

}  // namespace

HFONT nativeFont(const Font& font, const Metrics& m) { return makeFont(font, m, 0); }

HFONT smallerToFit(const Font& font, const Metrics& m, const std::vector<std::string>& texts, int room) {
    HDC dc = GetDC(nullptr);
    Font smaller = font;
    HFONT fitting = makeFont(smaller, m, 0);
    for (; smaller.height > font.height * 2 / 3; --smaller.height) {
        fitting = makeFont(smaller, m, 0);
        bool fits = true;
        for (const std::string& text : texts) fits = fits && textWidth(dc, fitting, text) <= room;
        if (fits) break;
    }
    ReleaseDC(nullptr, dc);
    return fitting;
}

HFONT fittingFont(const Font& font, const Metrics& m, const std::vector<std::string>& texts, int room) {
    HFONT normal = makeFont(font, m, 0);
    if (room <= 0) return normal;
    HDC dc = GetDC(nullptr);
    const std::string* widest = nullptr;
    int needed = 0;
    for (const std::string& text : texts) {
        const int width = textWidth(dc, normal, text);
        if (width > needed) {
            needed = width;
            widest = &text;
        }
    }
    HFONT fitting = normal;
    if (needed > room) {
        // The substitute for a missing face is often wider than the designed one:
        // the same face, narrowed, keeps the whole caption in the designed place.
        TEXTMETRICW tm{};
        HGDIOBJ old = SelectObject(dc, normal);
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        for (int width = tm.tmAveCharWidth * room / needed; width >= 1; --width) {
            fitting = makeFont(font, m, width);
            if (textWidth(dc, fitting, *widest) <= room) break;
        }
    }
    ReleaseDC(nullptr, dc);
    return fitting;
}

RECT placeOnForm(const Control& c, const Metrics& m, SIZE grown) {
    const Rect r = toravell::placeOnForm(c, [&m](int n) { return m.px(n); }, grown.cx, grown.cy);
    return {r.left, r.top, r.left + r.width, r.top + r.height};
}

void createWidget(Widget& w, HWND form, const Metrics& m) {
    const Control& c = w.model;
    const NativeKind k = nativeKind(c.kind);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | k.style;
    if (c.tabOrder >= 0 && takesFocus(c.kind)) style |= WS_TABSTOP;
    const RECT r = placeOnForm(c, m);
    w.hwnd = CreateWindowExW(k.exStyle, k.className, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(w.id)), GetModuleHandleW(nullptr),
                             nullptr);
    if (w.hwnd == nullptr) return;
    // Later controls lie over earlier ones, as in the designer; a group box stays
    // behind what was placed on it.
    SetWindowPos(w.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    w.place = r;
    if (c.kind == ControlKind::ListBox || c.kind == ControlKind::CheckListBox) prepareList(w, m);
    if (c.kind == ControlKind::RichEdit) {
        // Plain text only, and the box's own font for all of it.
        SendMessageW(w.hwnd, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
    }
}

namespace {

// The texts whose width decides a control's font or size.
std::vector<std::string> fittedTexts(const Control& c) {
    switch (c.kind) {
        case ControlKind::GroupBox: return {static_cast<const GroupBox&>(c).caption};
        case ControlKind::Label: return {static_cast<const Label&>(c).caption};
        case ControlKind::RichEdit: return static_cast<const RichEdit&>(c).lines;
        default: return {};
    }
}

bool sameFont(const Font& a, const Font& b) {
    return a.name == b.name && a.height == b.height && a.bold == b.bold && a.italic == b.italic;
}

bool sameBounds(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Works out the control's font, and a label's size, again only when what they
// depend on changed: measuring text on every sync would cost for nothing.
void updateFit(Widget& w, const Metrics& m) {
    const Control& c = w.model;
    std::vector<std::string> texts = fittedTexts(c);
    Widget::Fit& f = w.fit;
    if (f.font != nullptr && sameFont(f.designFont, c.font) && sameBounds(f.bounds, c.bounds) && f.texts == texts)
        return;
    HFONT font = nativeFont(c.font, m);
    SIZE size{m.px(c.bounds.width), m.px(c.bounds.height)};
    switch (c.kind) {
        case ControlKind::GroupBox:
            // The room the frame leaves for the caption.
            font = fittingFont(c.font, m, texts, size.cx - m.px(18));
            break;
        case ControlKind::RichEdit:
            // Its lines were broken by hand to fit the box in the designed face.
            font = smallerToFit(c.font, m, texts, richTextRoom(font, texts.size(), c.bounds, m));
            break;
        case ControlKind::Label:
            size = labelSize(w.hwnd, font, texts.front());
            break;
        default:
            break;
    }
    f.designFont = c.font;
    f.bounds = c.bounds;
    f.texts = std::move(texts);
    f.font = font;
    f.size = size;
}

}  // namespace

void syncWidget(Widget& w, const Metrics& m, SIZE grown) {
    if (w.hwnd == nullptr) return;
    Control& c = w.model;

    updateFit(w, m);
    HFONT font = w.fit.font;
    const bool fontChanged = !w.synced || font != w.font;
    if (fontChanged) {
        SendMessageW(w.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        w.font = font;
    }
    syncContent(w, fontChanged);

    RECT place = placeOnForm(c, m, grown);
    if (c.kind == ControlKind::Label) {
        place.right = place.left + w.fit.size.cx;
        place.bottom = place.top + w.fit.size.cy;
    }
    if (!w.synced || !EqualRect(&place, &w.place)) {
        SetWindowPos(w.hwnd, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        w.place = place;
        InvalidateRect(w.hwnd, nullptr, TRUE);
    } else if (fontChanged) {
        InvalidateRect(w.hwnd, nullptr, TRUE);
    }

    const bool enabled = c.enabledOnScreen();  // a disabled group box takes its children with it
    if (!w.synced || enabled != w.enabled) {
        EnableWindow(w.hwnd, enabled ? TRUE : FALSE);
        w.enabled = enabled;
        // Owner-drawn items show their greyed state only when redrawn.
        InvalidateRect(w.hwnd, nullptr, TRUE);
    }
    const bool shown = c.showing();
    if (!w.synced || shown != w.shown) {
        ShowWindow(w.hwnd, shown ? SW_SHOWNA : SW_HIDE);
        w.shown = shown;
    }
    w.synced = true;
}

bool canFocus(const Widget& w) {
    return w.hwnd != nullptr && w.model.tabOrder >= 0 && takesFocus(w.model.kind) && IsWindowVisible(w.hwnd) &&
           IsWindowEnabled(w.hwnd);
}

}  // namespace toravell
