/*
 * Paints the owner-drawn controls from their widget and the DRAWITEMSTRUCT that Windows passes.
 * Push and picture buttons share one path: the item state becomes three flags, the face is drawn
 * from them, then the caption or picture, then the focus frame on top. The tick box clears its own
 * background before it draws glyph and caption. Faces and glyphs go through the visual styles when
 * a theme opens, otherwise through DrawFrameControl. Captions go through drawLine, which draws a
 * fitting text directly and squeezes a wider one through off-screen bitmaps, blending the result
 * into the target.
 */
#include "ui_win32/drawing.h"

#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/system_library_win32.h"
#include "platform/win32/unicode_win32.h"
#include "ui_win32/pictures.h"

namespace toravell {

namespace {

// The visual styles' drawing, from uxtheme.dll loaded at the first themed
// control from the system folder: imported, it would be looked for beside the
// program before our first instruction could keep a planted copy out.
struct Themes {
    decltype(&OpenThemeData) open = nullptr;
    decltype(&CloseThemeData) close = nullptr;
    decltype(&DrawThemeBackground) drawBackground = nullptr;
    decltype(&IsThemeBackgroundPartiallyTransparent) partlyTransparent = nullptr;
    decltype(&DrawThemeParentBackground) drawParentBackground = nullptr;

    // The control's theme; null where the system draws none.
    HTHEME of(HWND hwnd, const wchar_t* classes) const {
        // All five functions or no theme at all: one missing entry gives null, so a caller holding
        // a theme may call any of them unchecked. Whoever gets a theme must close it.
        return open && close && drawBackground && partlyTransparent && drawParentBackground ? open(hwnd, classes)
                                                                                              : nullptr;
    }
};

const Themes& themes() {
    // Filled on the first call and kept for the run. A function not found then stays null, so the
    // classic drawing is used from there on.
    static const Themes loaded = [] {
        const HMODULE uxtheme = loadSystemLibrary("uxtheme.dll");
        Themes t;
        t.open = libraryFunction<decltype(&OpenThemeData)>(uxtheme, "OpenThemeData");
        t.close = libraryFunction<decltype(&CloseThemeData)>(uxtheme, "CloseThemeData");
        t.drawBackground = libraryFunction<decltype(&DrawThemeBackground)>(uxtheme, "DrawThemeBackground");
        t.partlyTransparent = libraryFunction<decltype(&IsThemeBackgroundPartiallyTransparent)>(
            uxtheme, "IsThemeBackgroundPartiallyTransparent");
        t.drawParentBackground =
            libraryFunction<decltype(&DrawThemeParentBackground)>(uxtheme, "DrawThemeParentBackground");
        return t;
    }();
    return loaded;
}

// A 32-bit top-down bitmap of its own, to draw on off the screen.
class Canvas {
public:
    Canvas(HDC like, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // Negative, so that row 0 is the top one and row(y) can count downwards. At 32 bits a
        // pixel the rows need no padding, which lets row() step by the width alone.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(like);
        // The pixel pointer is set only when both the bitmap and the DC exist, so ok() vouches for
        // both.
        if (bitmap_ != nullptr && dc_ != nullptr) {
            old_ = SelectObject(dc_, bitmap_);
            pixels_ = static_cast<std::uint32_t*>(bits);
        }
    }
    ~Canvas() {
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first,
        // then the DC goes, then the bitmap.
        if (old_ != nullptr) SelectObject(dc_, old_);
        if (dc_ != nullptr) DeleteDC(dc_);
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return pixels_ != nullptr; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Row y's pixels; GDI's drawing must be flushed before they are read.
    std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * width_; }

private:
    int width_;
    int height_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// Columns [0, used) of `from` averaged into every column of `to`, row by row:
// each column of `to` takes the share of the source columns it covers.
void squeeze(const Canvas& from, int used, const Canvas& to) {
    struct Share {
        int column;
        double weight;
    };
    // Source columns per target column. With 5 columns squeezed into 2 the step is 2.5: target 0
    // takes columns 0 and 1 whole and half of column 2, weights 0.4, 0.4 and 0.2; target 1 takes
    // the other half of column 2, then 3 and 4. The shares are the same for every row, so they are
    // worked out once.
    const double step = static_cast<double>(used) / to.width();
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(to.width()));
    for (int x = 0; x < to.width(); ++x) {
        const double begin = x * step;
        const double end = (x + 1) * step;
        // The bound on used keeps a rounding error in end from reaching a column past the text.
        for (int c = static_cast<int>(begin); c < used && c < end; ++c) {
            const double covered = std::min(end, c + 1.0) - std::max(begin, static_cast<double>(c));
            if (covered > 0) shares[static_cast<std::size_t>(x)].push_back({c, covered / step});
        }
    }
    for (int y = 0; y < to.height(); ++y) {
        const std::uint32_t* in = from.row(y);
        std::uint32_t* out = to.row(y);
        for (int x = 0; x < to.width(); ++x) {
            double sum = 0;
            for (const Share& s : shares[static_cast<std::size_t>(x)]) sum += s.weight * (in[s.column] & 0xFF);
            // Adding 0.5 rounds to the nearest value; the clamp holds what floating-point error
            // could push past a byte.
            out[x] = static_cast<std::uint32_t>(std::clamp(sum + 0.5, 0.0, 255.0));
        }
    }
}

// How much of each pixel the text covers, 0 to 255 in the low byte: the text
// drawn black on white, as it shows on our light faces, its colours averaged (a
// screen's sub-pixel smoothing colours the edges).
void toCoverage(const Canvas& c) {
    // White gives 0 and black 255; an edge pixel of red 255, green 128, blue 0 averages 127 and
    // gives 128. The upper bytes end up zero, and squeeze reads only the low one.
    for (int y = 0; y < c.height(); ++y) {
        std::uint32_t* row = c.row(y);
        for (int x = 0; x < c.width(); ++x)
            row[x] = 255 - (((row[x] >> 16) & 0xFF) + ((row[x] >> 8) & 0xFF) + (row[x] & 0xFF)) / 3;
    }
}

}  // namespace

RECT drawLine(HDC dc, HFONT font, const std::string& text, const RECT& r, COLORREF ink, Align align) {
    const int room = r.right - r.left;
    const int height = r.bottom - r.top;
    if (room <= 0 || height <= 0 || text.empty()) return {r.left, r.top, r.left, r.bottom};
    // No prefix handling, so an ampersand in the text is drawn as itself; no clipping, so a
    // slanted letter may reach past the measured width.
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;
    HGDIOBJ oldFont = SelectObject(dc, font);
    const std::wstring wide = wideText(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    if (size.cx <= room) {
        const int left = align == Align::Left ? r.left : r.left + (room - size.cx) / 2;
        RECT line{left, r.top, left + size.cx, r.bottom};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &line, format);
        SelectObject(dc, oldFont);
        return {left, r.top, left + size.cx, r.bottom};
    }
    SelectObject(dc, oldFont);

    // Room to the right for the overhang of a slanted last letter.
    Canvas full(dc, size.cx + height / 2, height);
    Canvas fitted(dc, room, height);
    // Without the bitmaps nothing is drawn, and the empty rectangle tells the caller so.
    if (!full.ok() || !fitted.ok()) return {r.left, r.top, r.left, r.bottom};
    RECT all{0, 0, full.width(), height};
    // Coverage is read as darkness against white, so the canvas must be white before the text goes
    // on.
    FillRect(full.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(full.dc(), font);
    SetBkMode(full.dc(), TRANSPARENT);
    SetTextColor(full.dc(), RGB(0, 0, 0));
    DrawTextW(full.dc(), wide.c_str(), static_cast<int>(wide.size()), &all, format);
    GdiFlush();
    toCoverage(full);

    // Squeezed from the first column to the last one the text covers.
    auto columnEmpty = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (full.row(y)[x] != 0) return false;
        return true;
    };
    // Only the overhang is trimmed, never the measured width. For a text 120 wide and 20 high the
    // canvas has 130 columns; if the last ink is in column 122, used becomes 123.
    int used = full.width();
    while (used > size.cx && columnEmpty(used - 1)) --used;
    squeeze(full, used, fitted);

    // The ink laid over what the room shows already.
    Canvas under(dc, room, height);
    if (!under.ok()) return {r.left, r.top, r.left, r.bottom};
    BitBlt(under.dc(), 0, 0, room, height, dc, r.left, r.top, SRCCOPY);
    GdiFlush();
    // A bitmap pixel keeps blue in its lowest byte, a COLORREF keeps red there; in this order
    // channel k sits at bit 8 * k of the pixel.
    const std::uint32_t inkChannel[3] = {GetBValue(ink), GetGValue(ink), GetRValue(ink)};
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* cover = fitted.row(y);
        std::uint32_t* pixel = under.row(y);
        for (int x = 0; x < room; ++x) {
            const std::uint32_t a = cover[x];
            if (a == 0) continue;
            std::uint32_t blended = 0;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t back = (pixel[x] >> (8 * k)) & 0xFF;
                // Weighted by coverage, with 127 added to round to the nearest: black ink at
                // coverage 128 over white gives (255 * 127 + 127) / 255 = 127.
                blended |= ((back * (255 - a) + inkChannel[k] * a + 127) / 255) << (8 * k);
            }
            pixel[x] = blended;
        }
    }
    BitBlt(dc, r.left, r.top, room, height, under.dc(), 0, 0, SRCCOPY);
    return r;
}

void drawTickGlyph(HWND hwnd, HDC dc, const RECT& box, bool ticked, bool disabled, bool pressed) {
    const Themes& ux = themes();
    if (HTHEME theme = ux.of(hwnd, L"BUTTON")) {
        // The ticked states follow the unticked ones in the same order, so one offset serves both:
        // ticked and disabled is 5 + 3 = 8, CBS_CHECKEDDISABLED. Disabled wins over pressed.
        const int state = (ticked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL) +
                          (disabled ? CBS_UNCHECKEDDISABLED - CBS_UNCHECKEDNORMAL
                           : pressed ? CBS_UNCHECKEDPRESSED - CBS_UNCHECKEDNORMAL
                                     : 0);
        ux.drawBackground(theme, dc, BP_CHECKBOX, state, &box, nullptr);
        ux.close(theme);
    } else {
        RECT r = box;
        DrawFrameControl(dc, &r, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0) |
                             (pressed ? DFCS_PUSHED : 0));
    }
}

namespace {

struct ButtonState {
    bool pressed;
    bool disabled;
    bool focused;
};

// A push button's face, themed where the system draws themes; its inside, where
// the caption or the picture goes, is the rectangle returned.
RECT drawButtonFace(const DRAWITEMSTRUCT& d, const ButtonState& s) {
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    const Themes& ux = themes();
    if (HTHEME theme = ux.of(d.hwndItem, L"BUTTON")) {
        // One state is shown at a time: disabled before pressed, pressed before focused.
        const int state = s.disabled ? PBS_DISABLED : s.pressed ? PBS_PRESSED : s.focused ? PBS_DEFAULTED : PBS_NORMAL;
        // Where the theme's face lets the background through, as at rounded corners, the parent's
        // is painted first; otherwise old pixels would remain there.
        if (ux.partlyTransparent(theme, BP_PUSHBUTTON, state)) ux.drawParentBackground(d.hwndItem, dc, &r);
        ux.drawBackground(theme, dc, BP_PUSHBUTTON, state, &r, nullptr);
        ux.close(theme);
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (s.pressed ? DFCS_PUSHED : 0));
    }
    return r;
}

void drawButtonFocus(const DRAWITEMSTRUCT& d, const ButtonState& s, const Metrics& m) {
    // DrawFocusRect inverts pixels, so a second call over the same place would erase the frame. It
    // therefore comes last, over a freshly painted face. ODS_NOFOCUSRECT is set while the system
    // hides its keyboard cues.
    if (!s.focused || (d.itemState & ODS_NOFOCUSRECT) != 0) return;
    RECT r = d.rcItem;
    InflateRect(&r, -m.px(3), -m.px(3));
    DrawFocusRect(d.hDC, &r);
}

ButtonState buttonState(const DRAWITEMSTRUCT& d) {
    return {(d.itemState & ODS_SELECTED) != 0, (d.itemState & ODS_DISABLED) != 0, (d.itemState & ODS_FOCUS) != 0};
}

}  // namespace

void drawButton(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    const ButtonState s = buttonState(d);
    RECT inside = drawButtonFace(d, s);
    // A margin at both sides, so that a caption squeezed to its full room still keeps off the
    // border. A pressed button's caption then moves right and down with the face.
    InflateRect(&inside, -m.px(4), 0);
    if (s.pressed) OffsetRect(&inside, m.px(1), m.px(1));
    drawLine(d.hDC, w.font, static_cast<const Button&>(w.model).caption, inside,
             GetSysColor(s.disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT), Align::Centre);
    drawButtonFocus(d, s, m);
}

void drawPictureButton(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    const ButtonState s = buttonState(d);
    const RECT inside = drawButtonFace(d, s);
    const std::string& id = static_cast<const BitBtn&>(w.model).picture;
    // The face shows the disabled state only under a theme; the disabled picture shows it in the
    // classic look too.
    HBITMAP picture = s.disabled ? disabledPictureBitmap(id) : pictureBitmap(id);
    const int shift = s.pressed ? m.px(1) : 0;
    drawPicture(d.hDC, picture, inside, POINT{shift, shift}, m);
    drawButtonFocus(d, s, m);
}

void drawTickBox(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    const auto& box = static_cast<const CheckBox&>(w.model);
    HDC dc = d.hDC;
    const RECT& r = d.rcItem;
    const bool disabled = (d.itemState & ODS_DISABLED) != 0;
    // drawLine lays text over what is already there, so the last caption has to be cleared or the
    // new one would be mixed with it.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    const int size = m.px(13);
    // Centred vertically at the left edge: with a size of 13 in an item 17 high, the glyph runs
    // from 2 to 15 below the top.
    const RECT glyph{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
    drawTickGlyph(d.hwndItem, dc, glyph, box.checked, disabled, (d.itemState & ODS_SELECTED) != 0);

    // The caption in the control's own font, whatever face stands in for it.
    const RECT caption{glyph.right + m.px(4), r.top, r.right - m.px(3), r.bottom};
    const RECT drawn =
        drawLine(dc, w.font, box.caption, caption, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), Align::Left);
    // The frame goes round the caption as drawn, not the glyph or the whole item; an empty
    // caption, or one that could not be drawn, gets none. The 3 units kept free at the caption's
    // right leave room for it.
    if ((d.itemState & ODS_FOCUS) != 0 && (d.itemState & ODS_NOFOCUSRECT) == 0 && drawn.right > drawn.left) {
        RECT focus{drawn.left - m.px(1), r.top, drawn.right + m.px(1), r.bottom};
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace toravell
