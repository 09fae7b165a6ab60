// Font making: each design's font made once for the whole run, and narrowed or
// made smaller, a step at a time, until every text fits its room.
#include "ui_win32/fonts.h"

#include <map>
#include <tuple>

#include "platform/win32/unicode_win32.h"

namespace toravell {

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

}  // namespace toravell
