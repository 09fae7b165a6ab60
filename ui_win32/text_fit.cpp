// The fit of a control's text: which font it is drawn in, how large a label
// grows, how much room a rich text box's lines have, and an edit's text cut at
// its start when it is too wide.
#include "ui_win32/text_fit.h"

#include <utility>
#include <vector>

#include "platform/win32/unicode_win32.h"
#include "ui_win32/fonts.h"

namespace toravell {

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

namespace {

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

}  // namespace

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

}  // namespace toravell
