// Each control's native window: the class and styles for its kind, and the copy
// of the model's state onto it, only what changed since the last copy.
#include "ui_win32/widgets.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>

#include "platform/win32/system_library_win32.h"
#include "platform/win32/unicode_win32.h"
#include "ui_win32/lists.h"
#include "ui_win32/text_fit.h"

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
