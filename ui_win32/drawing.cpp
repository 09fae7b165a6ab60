#include "ui_win32/drawing.h"

#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui_win32/pictures.h"

namespace toravell {

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);  // everything sits on the form's white

// A 32-bit top-down bitmap of its own, to draw on off the screen.
class Canvas {
public:
    Canvas(HDC like, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(like);
        if (bitmap_ != nullptr && dc_ != nullptr) {
            old_ = SelectObject(dc_, bitmap_);
            pixels_ = static_cast<std::uint32_t*>(bits);
        }
    }
    ~Canvas() {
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

// Columns [0, used) of `from` averaged into every column of `to`, row by row: each
// column of `to` takes the share of the source columns it covers.
void squeeze(const Canvas& from, int used, const Canvas& to) {
    struct Share {
        int column;
        double weight;
    };
    const double step = static_cast<double>(used) / to.width();
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(to.width()));
    for (int x = 0; x < to.width(); ++x) {
        const double begin = x * step;
        const double end = (x + 1) * step;
        for (int c = static_cast<int>(begin); c < used && c < end; ++c) {
            const double covered = std::min(end, c + 1.0) - std::max(begin, static_cast<double>(c));
            if (covered > 0) shares[static_cast<std::size_t>(x)].push_back({c, covered / step});
        }
    }
    for (int y = 0; y < to.height(); ++y) {
        const std::uint32_t* in = from.row(y);
        std::uint32_t* out = to.row(y);
        for (int x = 0; x < to.width(); ++x) {
            double channel[3] = {};
            for (const Share& s : shares[static_cast<std::size_t>(x)])
                for (int k = 0; k < 3; ++k) channel[k] += s.weight * ((in[s.column] >> (8 * k)) & 0xFF);
            std::uint32_t pixel = 0;
            for (int k = 0; k < 3; ++k)
                pixel |= static_cast<std::uint32_t>(std::clamp(channel[k] + 0.5, 0.0, 255.0)) << (8 * k);
            out[x] = pixel;
        }
    }
}

// The paper's colour as a pixel of a 32-bit bitmap (blue in the low byte).
std::uint32_t pixelOf(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

}  // namespace

int drawLine(HDC dc, HFONT font, const std::string& text, const RECT& r, COLORREF ink, COLORREF paper) {
    const int room = r.right - r.left;
    const int height = r.bottom - r.top;
    if (room <= 0 || height <= 0 || text.empty()) return 0;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (size.cx <= room) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        RECT line = r;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &line, format);
        SelectObject(dc, oldFont);
        return size.cx;
    }
    SelectObject(dc, oldFont);

    // Room to the right for the overhang of a slanted last letter.
    Canvas full(dc, size.cx + height / 2, height);
    Canvas fitted(dc, room, height);
    if (!full.ok() || !fitted.ok()) return 0;
    RECT all{0, 0, full.width(), height};
    HBRUSH brush = CreateSolidBrush(paper);
    FillRect(full.dc(), &all, brush);
    DeleteObject(brush);
    SelectObject(full.dc(), font);
    SetBkMode(full.dc(), TRANSPARENT);
    SetTextColor(full.dc(), ink);
    DrawTextA(full.dc(), text.c_str(), static_cast<int>(text.size()), &all, format);
    GdiFlush();

    // Squeezed from the first column to the last one the text inks.
    const std::uint32_t blank = pixelOf(paper);
    int used = full.width();
    auto columnBlank = [&](int x) {
        for (int y = 0; y < height; ++y)
            if ((full.row(y)[x] & 0xFFFFFFu) != blank) return false;
        return true;
    };
    while (used > size.cx && columnBlank(used - 1)) --used;
    squeeze(full, used, fitted);
    BitBlt(dc, r.left, r.top, room, height, fitted.dc(), 0, 0, SRCCOPY);
    return room;
}

void drawTickGlyph(HWND hwnd, HDC dc, const RECT& box, bool ticked, bool disabled, bool pressed) {
    if (HTHEME theme = OpenThemeData(hwnd, L"BUTTON")) {
        const int state = (ticked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL) +
                          (disabled ? CBS_UNCHECKEDDISABLED - CBS_UNCHECKEDNORMAL
                           : pressed ? CBS_UNCHECKEDPRESSED - CBS_UNCHECKEDNORMAL
                                     : 0);
        DrawThemeBackground(theme, dc, BP_CHECKBOX, state, &box, nullptr);
        CloseThemeData(theme);
    } else {
        RECT r = box;
        DrawFrameControl(dc, &r, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0) |
                             (pressed ? DFCS_PUSHED : 0));
    }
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

void drawTickBox(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m) {
    const auto& box = static_cast<const CheckBox&>(w.model);
    HDC dc = d.hDC;
    const RECT& r = d.rcItem;
    const bool disabled = (d.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    const int size = m.px(13);
    const RECT glyph{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
    drawTickGlyph(d.hwndItem, dc, glyph, box.checked, disabled, (d.itemState & ODS_SELECTED) != 0);

    // The caption in the control's own font, whatever face stands in for it.
    const RECT caption{glyph.right + m.px(4), r.top, r.right - m.px(3), r.bottom};
    const int width = drawLine(dc, w.font, box.caption, caption,
                               GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), kPaper);
    if ((d.itemState & ODS_FOCUS) != 0 && (d.itemState & ODS_NOFOCUSRECT) == 0 && width > 0) {
        RECT focus{caption.left - m.px(1), r.top, caption.left + width + m.px(1), r.bottom};
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace toravell
