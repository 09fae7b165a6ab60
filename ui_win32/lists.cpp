#include "ui_win32/lists.h"

#include <optional>
#include <string_view>

#include "platform/win32/unicode_win32.h"
#include "ui_win32/drawing.h"

namespace toravell {

namespace {

std::size_t itemCount(const Control& c) {
    return c.kind == ControlKind::CheckListBox ? static_cast<const CheckListBox&>(c).count()
                                               : static_cast<const ListBox&>(c).items().size();
}

// Item k's text, or nothing past the end.
std::optional<std::string_view> itemText(const Control& c, std::size_t k) {
    if (k >= itemCount(c)) return std::nullopt;
    return c.kind == ControlKind::CheckListBox ? static_cast<const CheckListBox&>(c).item(k).text
                                               : static_cast<const ListBox&>(c).item(k);
}

void redrawRow(HWND list, int k) {
    RECT r{};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(list, &r, FALSE);
}

// The width of the tick column at the left of each row.
int tickColumn(const Metrics& m) { return m.px(13) + m.px(4); }

}  // namespace

DWORD listStyle() { return LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NODATA | WS_VSCROLL; }

void prepareList(Widget& w, const Metrics& m) {
    const int itemHeight = w.model.kind == ControlKind::ListBox ? static_cast<const ListBox&>(w.model).itemHeight
                                                                : static_cast<const CheckListBox&>(w.model).itemHeight;
    SendMessageW(w.hwnd, LB_SETITEMHEIGHT, 0, m.px(itemHeight));
    // A no-data list is made without LBS_HASSTRINGS, but it answers LB_GETTEXT
    // from the model (answerFromModel); declared now, the style lets the system
    // carry those texts to other programs (screen readers, test probes), which it
    // does only for a list that says it holds strings.
    SetWindowLongPtrW(w.hwnd, GWL_STYLE, GetWindowLongPtrW(w.hwnd, GWL_STYLE) | LBS_HASSTRINGS);
}

void syncList(Widget& w) {
    const Control& c = w.model;
    if (!c.showing()) return;
    const bool ticks = c.kind == ControlKind::CheckListBox;
    const std::uint64_t revision = ticks ? static_cast<const CheckListBox&>(c).revision()
                                         : static_cast<const ListBox&>(c).revision();
    const std::uint64_t tickRevision = ticks ? static_cast<const CheckListBox&>(c).tickRevision() : 0;
    if (!w.listed || revision != w.revision) {
        SendMessageW(w.hwnd, LB_RESETCONTENT, 0, 0);
        SendMessageW(w.hwnd, LB_SETCOUNT, itemCount(c), 0);
        InvalidateRect(w.hwnd, nullptr, TRUE);
    } else if (tickRevision != w.tickRevision) {
        // Which tick changed is not known; only the rows shown are drawn again.
        InvalidateRect(w.hwnd, nullptr, FALSE);
    }
    w.listed = true;
    w.revision = revision;
    w.tickRevision = tickRevision;
}

void drawListItem(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    if (d.itemID == static_cast<UINT>(-1)) return;
    const Control& c = w.model;
    HDC dc = d.hDC;
    const RECT& r = d.rcItem;
    const bool disabled = (d.itemState & ODS_DISABLED) != 0 || !IsWindowEnabled(d.hwndItem);
    const bool selected = (d.itemState & ODS_SELECTED) != 0 && !disabled;
    const std::optional<std::string_view> text = itemText(c, d.itemID);

    RECT textArea = r;
    if (c.kind == ControlKind::CheckListBox) {
        textArea.left = r.left + tickColumn(m);
        RECT tickArea{r.left, r.top, textArea.left, r.bottom};
        FillRect(dc, &tickArea, GetSysColorBrush(COLOR_WINDOW));
        const int box = m.px(13);
        const RECT glyph{r.left + m.px(2), r.top + (r.bottom - r.top - box) / 2, r.left + m.px(2) + box,
                         r.top + (r.bottom - r.top - box) / 2 + box};
        const bool ticked = text && static_cast<const CheckListBox&>(c).item(d.itemID).checked;
        drawTickGlyph(d.hwndItem, dc, glyph, ticked, disabled, false);
    }
    FillRect(dc, &textArea, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (text) {
        HGDIOBJ oldFont = SelectObject(dc, w.font);
        SetBkMode(dc, TRANSPARENT);
        // A marked item (an installed map) is greyed; its tick box stays as usable.
        const bool marked = c.kind == ControlKind::CheckListBox && static_cast<const CheckListBox&>(c).item(d.itemID).marked;
        // Marked, it is grey yet readable: 5 to 1 against white, where the
        // system's grey text is about 2.5 to 1.
        SetTextColor(dc, selected   ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                         : disabled ? GetSysColor(COLOR_GRAYTEXT)
                         : marked   ? RGB(111, 111, 111)
                                    : GetSysColor(COLOR_WINDOWTEXT));
        RECT textRect = textArea;
        textRect.left += m.px(2);
        const std::wstring wide = wideText(*text);
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, oldFont);
    }
    if ((d.itemState & ODS_FOCUS) != 0 && (d.itemState & ODS_NOFOCUSRECT) == 0) DrawFocusRect(dc, &textArea);
}

bool answerFromModel(const Widget& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const Control& c = w.model;
    switch (message) {
        case LB_GETTEXTLEN:
        case LB_GETTEXT: {
            const std::optional<std::string_view> text = itemText(c, wParam);
            if (!text) {
                result = LB_ERR;
                return true;
            }
            // In UTF-16: the list is a Unicode window, so its messages reach us in
            // their W form; the system converts for a caller that asks in ANSI.
            const std::wstring wide = wideText(*text);
            if (message == LB_GETTEXT) {
                auto* buffer = reinterpret_cast<wchar_t*>(lParam);
                wide.copy(buffer, wide.size());
                buffer[wide.size()] = L'\0';
            }
            result = static_cast<LRESULT>(wide.size());
            return true;
        }
        case LB_GETITEMDATA:
            if (wParam >= itemCount(c)) {
                result = LB_ERR;
            } else {
                result = c.kind == ControlKind::CheckListBox && static_cast<const CheckListBox&>(c).item(wParam).checked;
            }
            return true;
        default:
            return false;
    }
}

int tickBoxAt(HWND list, POINT p, const Metrics& m) {
    if (p.x < 0 || p.x >= tickColumn(m) || p.y < 0) return -1;
    // Worked out from the first row shown: LB_ITEMFROMPOINT counts in 16 bits.
    const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    if (height <= 0) return -1;
    const LRESULT k = SendMessageW(list, LB_GETTOPINDEX, 0, 0) + p.y / height;
    return k < SendMessageW(list, LB_GETCOUNT, 0, 0) ? static_cast<int>(k) : -1;
}

int rowAt(HWND list, int y) {
    const LRESULT height = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    if (height <= 0 || y < 0) return -1;
    const LRESULT k = SendMessageW(list, LB_GETTOPINDEX, 0, 0) + y / height;
    return k < SendMessageW(list, LB_GETCOUNT, 0, 0) ? static_cast<int>(k) : -1;
}

std::string cutRowText(const Widget& w, HWND list, int k, const Metrics& m) {
    if (k < 0) return {};
    const std::optional<std::string_view> text = itemText(w.model, static_cast<std::size_t>(k));
    if (!text) return {};
    RECT client{};
    GetClientRect(list, &client);
    const int room = client.right - (w.model.kind == ControlKind::CheckListBox ? tickColumn(m) : 0) - m.px(2);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, w.font);
    SIZE size{};
    const std::wstring wide = wideText(*text);
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return size.cx > room ? std::string(*text) : std::string();
}

std::string rowTipText(const Widget& w, HWND list, int k, const Metrics& m) {
    std::string tip = cutRowText(w, list, k, m);
    if (k < 0 || w.model.kind != ControlKind::CheckListBox) return tip;
    const auto& model = static_cast<const CheckListBox&>(w.model);
    if (!model.itemHint || static_cast<std::size_t>(k) >= model.count()) return tip;
    const std::string hint = model.itemHint(static_cast<std::size_t>(k));
    if (!tip.empty() && !hint.empty()) tip += "\r\n";
    // A tooltip breaks its lines at CR LF.
    for (char c : hint) c == '\n' ? tip += "\r\n" : tip += c;
    return tip;
}

void userTick(Widget& w, int k) {
    auto& list = static_cast<CheckListBox&>(w.model);
    if (k < 0 || static_cast<std::size_t>(k) >= list.count()) return;
    list.setChecked(static_cast<std::size_t>(k), !list.item(static_cast<std::size_t>(k)).checked);
    redrawRow(w.hwnd, k);
}

}  // namespace toravell
