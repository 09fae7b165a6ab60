#include "ui_win32/widgets.h"

#include <commctrl.h>
#include <richedit.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <map>
#include <tuple>

#include "ui_win32/pictures.h"

namespace toravell {

namespace {

// The rich-text class of the newest rich edit library the system has.
const char* richEditClass() {
    static const char* const name = [] {
        if (LoadLibraryA("Msftedit.dll") != nullptr) return "RICHEDIT50W";
        if (LoadLibraryA("Riched20.dll") != nullptr) return RICHEDIT_CLASSA;
        return "EDIT";  // no rich edit library: a plain multi-line edit still shows the text
    }();
    return name;
}

struct NativeKind {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

NativeKind nativeKind(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return {"BUTTON", BS_GROUPBOX, 0};
        case ControlKind::Label: return {"STATIC", SS_LEFT | SS_NOTIFY, 0};
        case ControlKind::Edit: return {"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::Button: return {"BUTTON", BS_PUSHBUTTON, 0};
        case ControlKind::BitBtn: return {"BUTTON", BS_OWNERDRAW, 0};
        case ControlKind::CheckBox: return {"BUTTON", BS_AUTOCHECKBOX, 0};
        case ControlKind::ListBox:
            return {"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::CheckListBox:
            return {"LISTBOX",
                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | WS_VSCROLL,
                    WS_EX_CLIENTEDGE};
        case ControlKind::RichEdit:
            // The scroll bar shows only when the text is longer than the box.
            return {richEditClass(), ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, WS_EX_CLIENTEDGE};
    }
    return {"STATIC", 0, 0};
}

bool takesFocus(ControlKind kind) { return kind != ControlKind::GroupBox && kind != ControlKind::Label; }


void setText(HWND hwnd, const std::string& text) { SetWindowTextA(hwnd, text.c_str()); }

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    return text;
}

// A label sizes itself to its text, as a designer's label does; an empty caption
// is measured as a space so the label keeps a height.
SIZE labelSize(HWND hwnd, HFONT font, const std::string& caption) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    const std::string text = caption.empty() ? std::string(" ") : caption;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return {r.right - r.left, r.bottom - r.top};
}

void syncListItems(Widget& w, const std::vector<std::string>& items) {
    if (items == w.listItems) return;
    SendMessageA(w.hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageA(w.hwnd, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) SendMessageA(w.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(w.hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w.hwnd, nullptr, TRUE);
    w.listItems = items;
}

bool sameTexts(const std::vector<CheckItem>& a, const std::vector<CheckItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].text != b[k].text) return false;
    return true;
}

void syncTickItems(Widget& w, const std::vector<CheckItem>& items) {
    if (sameTexts(items, w.tickItems)) {
        // Only ticks changed, if anything: keep the scroll position and the selection.
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (items[k].checked == w.tickItems[k].checked) continue;
            const auto index = static_cast<WPARAM>(k);
            SendMessageA(w.hwnd, LB_SETITEMDATA, index, items[k].checked ? 1 : 0);
            RECT r{};
            if (SendMessageA(w.hwnd, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) != LB_ERR)
                InvalidateRect(w.hwnd, &r, FALSE);
            w.tickItems[k].checked = items[k].checked;
        }
    } else {
        SendMessageA(w.hwnd, WM_SETREDRAW, FALSE, 0);
        SendMessageA(w.hwnd, LB_RESETCONTENT, 0, 0);
        for (const CheckItem& item : items) {
            const LRESULT k = SendMessageA(w.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
            if (k >= 0) SendMessageA(w.hwnd, LB_SETITEMDATA, static_cast<WPARAM>(k), item.checked ? 1 : 0);
        }
        SendMessageA(w.hwnd, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(w.hwnd, nullptr, TRUE);
        w.tickItems = items;
    }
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
                const bool native = SendMessageA(w.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
                if (checked != native) SendMessageA(w.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            break;
        }
        case ControlKind::Edit: {
            auto& e = static_cast<Edit&>(c);
            if (!w.synced || e.text != w.text) {
                w.text = e.text;  // first, so the change notification finds nothing new
                setText(w.hwnd, e.text);
            }
            if (!w.synced || e.readOnly != w.readOnly) {
                SendMessageA(w.hwnd, EM_SETREADONLY, e.readOnly ? TRUE : FALSE, 0);
                w.readOnly = e.readOnly;
            }
            break;
        }
        case ControlKind::BitBtn: {
            const std::string& picture = static_cast<BitBtn&>(c).picture;
            if (!w.synced || picture != w.picture) {
                w.picture = picture;
                InvalidateRect(w.hwnd, nullptr, TRUE);
            }
            break;
        }
        case ControlKind::ListBox:
            // A hidden list can hold tens of thousands of items nobody sees: they
            // are copied when it is shown.
            if (c.showing()) syncListItems(w, static_cast<ListBox&>(c).items());
            break;
        case ControlKind::CheckListBox:
            if (c.showing()) syncTickItems(w, static_cast<CheckListBox&>(c).items());
            break;
        case ControlKind::RichEdit: {
            auto& r = static_cast<RichEdit&>(c);
            if (!w.synced || fontChanged || r.lines != w.lines) {
                setText(w.hwnd, joinLines(r.lines));
                w.lines = r.lines;
            }
            if (!w.synced || r.readOnly != w.readOnly) {
                SendMessageA(w.hwnd, EM_SETREADONLY, r.readOnly ? TRUE : FALSE, 0);
                w.readOnly = r.readOnly;
            }
            break;
        }
    }
}

void fillRect(HDC dc, const RECT& r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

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
    HFONT f = CreateFontA(-m.px(font.height), width, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic ? TRUE : FALSE,
                          FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
    if (f == nullptr) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts.emplace(key, f);
    return f;
}

int textWidth(HDC dc, HFONT font, const std::string& text) {
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    return r.right - r.left;
}

// The caption's room inside a captioned control of that width: what the tick
// box, the button's border or the group box's frame leave.
int captionRoom(ControlKind kind, int width, const Metrics& m) {
    switch (kind) {
        case ControlKind::CheckBox: return width - m.px(20);
        case ControlKind::Button: return width - m.px(8);
        case ControlKind::GroupBox: return width - m.px(18);
        default: return width;
    }
}

// The width a rich text box's lines have: the box less its sunken edge and
// margins, and less the scroll bar when the lines are more than it shows.
int richTextRoom(HFONT font, std::size_t lineCount, const Rect& bounds, const Metrics& m) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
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
        TEXTMETRICA tm{};
        HGDIOBJ old = SelectObject(dc, normal);
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        for (int width = tm.tmAveCharWidth * room / needed; width >= 1; --width) {
            fitting = makeFont(font, m, width);
            if (textWidth(dc, fitting, *widest) <= room) break;
        }
    }
    ReleaseDC(nullptr, dc);
    return fitting;
}

RECT placeOnForm(const Control& c, const Metrics& m) {
    int left = c.bounds.left;
    int top = c.bounds.top;
    for (const Control* p = c.parent; p != nullptr; p = p->parent) {
        left += p->bounds.left;
        top += p->bounds.top;
    }
    return {m.px(left), m.px(top), m.px(left + c.bounds.width), m.px(top + c.bounds.height)};
}

void createWidget(Widget& w, HWND form, const Metrics& m) {
    const Control& c = w.model;
    const NativeKind k = nativeKind(c.kind);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | k.style;
    if (c.tabOrder >= 0 && takesFocus(c.kind)) style |= WS_TABSTOP;
    const RECT r = placeOnForm(c, m);
    w.hwnd = CreateWindowExA(k.exStyle, k.className, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(w.id)), GetModuleHandleA(nullptr),
                             nullptr);
    if (w.hwnd == nullptr) return;
    // Later controls lie over earlier ones, as in the designer; a group box stays
    // behind what was placed on it.
    SetWindowPos(w.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    w.place = r;
    if (c.kind == ControlKind::ListBox || c.kind == ControlKind::CheckListBox) {
        const int itemHeight = c.kind == ControlKind::ListBox ? static_cast<const ListBox&>(c).itemHeight
                                                               : static_cast<const CheckListBox&>(c).itemHeight;
        SendMessageA(w.hwnd, LB_SETITEMHEIGHT, 0, m.px(itemHeight));
    }
    if (c.kind == ControlKind::RichEdit) {
        // Plain text only, and the box's own font for all of it.
        SendMessageA(w.hwnd, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
    }
}

namespace {

// The texts whose width decides a control's font or size.
std::vector<std::string> fittedTexts(const Control& c) {
    switch (c.kind) {
        case ControlKind::CheckBox: return {static_cast<const CheckBox&>(c).caption};
        case ControlKind::Button: return {static_cast<const Button&>(c).caption};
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
        case ControlKind::CheckBox:
        case ControlKind::Button:
        case ControlKind::GroupBox:
            font = fittingFont(c.font, m, texts, captionRoom(c.kind, size.cx, m));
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

void syncWidget(Widget& w, const Metrics& m) {
    if (w.hwnd == nullptr) return;
    Control& c = w.model;

    updateFit(w, m);
    HFONT font = w.fit.font;
    const bool fontChanged = !w.synced || font != w.font;
    if (fontChanged) {
        SendMessageA(w.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        w.font = font;
    }
    syncContent(w, fontChanged);

    RECT place = placeOnForm(c, m);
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

void drawPictureButton(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    const bool pressed = (d.itemState & ODS_SELECTED) != 0;
    const bool disabled = (d.itemState & ODS_DISABLED) != 0;
    const bool focused = (d.itemState & ODS_FOCUS) != 0;

    if (HTHEME theme = OpenThemeData(d.hwndItem, L"BUTTON")) {
        const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : focused ? PBS_DEFAULTED : PBS_NORMAL;
        if (IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state))
            DrawThemeParentBackground(d.hwndItem, dc, &r);
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &r, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    }

    const std::string& id = static_cast<const BitBtn&>(w.model).picture;
    HBITMAP picture = disabled ? disabledPictureBitmap(id) : pictureBitmap(id);
    const int shift = pressed ? m.px(1) : 0;
    drawPicture(dc, picture, r, POINT{shift, shift}, m);

    if (focused && (d.itemState & ODS_NOFOCUSRECT) == 0) {
        InflateRect(&r, -m.px(3), -m.px(3));
        DrawFocusRect(dc, &r);
    }
}

void drawTickItem(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    if (d.itemID == static_cast<UINT>(-1)) return;
    HDC dc = d.hDC;
    const RECT r = d.rcItem;
    const bool disabled = (d.itemState & ODS_DISABLED) != 0 || !IsWindowEnabled(d.hwndItem);
    const bool selected = (d.itemState & ODS_SELECTED) != 0 && !disabled;
    const bool ticked = SendMessageA(d.hwndItem, LB_GETITEMDATA, d.itemID, 0) == 1;

    const int box = m.px(13);
    RECT tickArea = r;
    tickArea.right = r.left + box + m.px(4);
    fillRect(dc, tickArea, COLOR_WINDOW);
    RECT boxRect{r.left + m.px(2), r.top + (r.bottom - r.top - box) / 2, 0, 0};
    boxRect.right = boxRect.left + box;
    boxRect.bottom = boxRect.top + box;
    if (HTHEME theme = OpenThemeData(d.hwndItem, L"BUTTON")) {
        const int state = ticked ? (disabled ? CBS_CHECKEDDISABLED : CBS_CHECKEDNORMAL)
                                 : (disabled ? CBS_UNCHECKEDDISABLED : CBS_UNCHECKEDNORMAL);
        DrawThemeBackground(theme, dc, BP_CHECKBOX, state, &boxRect, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &boxRect, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0));
    }

    RECT textArea = r;
    textArea.left = tickArea.right;
    fillRect(dc, textArea, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const LRESULT length = SendMessageA(d.hwndItem, LB_GETTEXTLEN, d.itemID, 0);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) SendMessageA(d.hwndItem, LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(text.data()));
    HGDIOBJ oldFont = SelectObject(dc, w.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect = textArea;
    textRect.left += m.px(2);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);

    if ((d.itemState & ODS_FOCUS) != 0 && (d.itemState & ODS_NOFOCUSRECT) == 0) DrawFocusRect(dc, &textArea);
}

void toggleTick(HWND list, int k) {
    if (k < 0 || k >= SendMessageA(list, LB_GETCOUNT, 0, 0)) return;
    const bool ticked = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(k), 0) == 1;
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(k), ticked ? 0 : 1);
    RECT r{};
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(list, &r, FALSE);
}

void readTicks(Widget& w) {
    auto& list = static_cast<CheckListBox&>(w.model);
    // The native list holds what was last copied onto it; anything else is not ours to read.
    if (w.tickItems.size() != list.items().size()) return;
    for (std::size_t k = 0; k < list.items().size(); ++k) {
        const bool ticked = SendMessageA(w.hwnd, LB_GETITEMDATA, static_cast<WPARAM>(k), 0) == 1;
        list.setChecked(k, ticked);
        w.tickItems[k].checked = ticked;
    }
}

int tickBoxAt(HWND list, POINT p, const Metrics& m) {
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (HIWORD(hit) != 0) return -1;  // below the last item
    const int k = LOWORD(hit);
    RECT r{};
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r)) == LB_ERR) return -1;
    if (p.x < r.left || p.x >= r.left + m.px(13) + m.px(4)) return -1;
    return k;
}

}  // namespace toravell
