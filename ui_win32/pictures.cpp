#include "ui_win32/pictures.h"

#include <cstdint>
#include <map>

#include "ui_win32/resource_ids.h"

namespace toravell {

namespace {

struct PictureResource {
    const char* id;
    int resource;
};

constexpr PictureResource kPictures[] = {
    {"install", IDB_INSTALL}, {"exit", IDB_EXIT},         {"empty_cache", IDB_EMPTY_CACHE},
    {"save", IDB_SAVE},       {"schedule", IDB_SCHEDULE},
};

struct LoadedPicture {
    HBITMAP normal = nullptr;
    HBITMAP disabled = nullptr;
};

std::map<std::string, LoadedPicture>& loaded() {
    static std::map<std::string, LoadedPicture> pictures;
    return pictures;
}

// A top-down 32-bit copy of the bitmap's pixels, for making the greyed picture.
HBITMAP greyedCopy(HBITMAP source) {
    BITMAP bm{};
    GetObjectW(source, sizeof bm, &bm);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP grey = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (grey != nullptr) GetDIBits(screen, source, 0, static_cast<UINT>(bm.bmHeight), bits, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (grey == nullptr) return nullptr;

    auto* pixels = static_cast<std::uint32_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight);
    // The transparent colour (bottom-left pixel) stays as it is so it stays transparent.
    const std::uint32_t key = pixels[count - static_cast<std::size_t>(bm.bmWidth)] & 0xFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i] & 0xFFFFFFu;
        if (p == key) continue;
        const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Light grey of the same brightness, like a disabled glyph.
        const std::uint32_t v = 96 + (r * 30 + g * 59 + b * 11) / 100 * 5 / 8;
        pixels[i] = (v << 16) | (v << 8) | v;
    }
    GdiFlush();
    return grey;
}

LoadedPicture* find(const std::string& id) {
    auto& pictures = loaded();
    auto it = pictures.find(id);
    if (it != pictures.end()) return &it->second;
    for (const PictureResource& p : kPictures) {
        if (id != p.id) continue;
        LoadedPicture picture;
        picture.normal = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(p.resource),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (picture.normal == nullptr) return nullptr;
        return &pictures.emplace(id, picture).first->second;
    }
    return nullptr;
}

}  // namespace

HBITMAP pictureBitmap(const std::string& id) {
    LoadedPicture* p = find(id);
    return p != nullptr ? p->normal : nullptr;
}

HBITMAP disabledPictureBitmap(const std::string& id) {
    LoadedPicture* p = find(id);
    if (p == nullptr) return nullptr;
    if (p->disabled == nullptr) p->disabled = greyedCopy(p->normal);
    return p->disabled != nullptr ? p->disabled : p->normal;
}

void drawPicture(HDC dc, HBITMAP picture, const RECT& box, POINT offset, const Metrics& m) {
    if (picture == nullptr) return;
    BITMAP bm{};
    GetObjectW(picture, sizeof bm, &bm);
    const int width = m.px(bm.bmWidth);
    const int height = m.px(bm.bmHeight);
    // Centred as a picture button centres its glyph; a picture wider than the
    // button keeps its left edge and loses its right column to the clip.
    const int x = box.left + (box.right - box.left - width) / 2 + offset.x;
    const int y = box.top + (box.bottom - box.top - height) / 2 + offset.y;

    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    const COLORREF transparent = GetPixel(memory, 0, bm.bmHeight - 1);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    // Gdi32's own: msimg32's TransparentBlt only forwards to it, and would be one
    // more library to load at start-up.
    GdiTransparentBlt(dc, x, y, width, height, memory, 0, 0, bm.bmWidth, bm.bmHeight, transparent);
    RestoreDC(dc, saved);
    SelectObject(memory, old);
    DeleteDC(memory);
}

HICON applicationIcon(int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TORAVELL), IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace toravell
