// Build tool: turns the window icon's BMP into the PNG that desktops look for,
// so the install target needs no image program. Usage: png_icon IN.bmp OUT.png
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui_fltk/bitmap.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_icon IN.bmp OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bmp{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The icon is drawn on black on purpose: no colour is keyed out.
    const auto bitmap = toravell::decodeBmp(bmp, toravell::BmpBackground::Opaque);
    if (!bitmap) {
        std::fprintf(stderr, "png_icon: %s is not a 24-bit BMP\n", argv[1]);
        return 1;
    }
    const auto png = toravell::encodePng(*bitmap);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? 0 : 1;
}
