// Pictures as plain pixels: decoding the BMP files of resources/ (FLTK 1.3
// reads BMP only from files) and writing the PNG icon the install target ships.
// Standard library only, so the build's icon tool and the tests use it too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace toravell {

// Pixels top row first, four bytes each: red, green, blue, alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class BmpBackground {
    AsStored,     // every pixel keeps the file's alpha (255 in a 24-bit file)
    KeyedOut,     // pixels of the bottom-left pixel's colour get alpha 0
};

// Decodes an uncompressed 24-bit BMP, or a 32-bit one with an alpha channel
// (BI_BITFIELDS, blue green red alpha in that order), bottom-up or top-down;
// nothing when the data is not one or is cut short.
std::optional<Bitmap> decodeBmp(std::span<const std::uint8_t> file, BmpBackground background);

// The bitmap resampled to width x height: each new pixel is the mean of the old
// pixels it covers, weighted by how much of each it covers and by its alpha, so
// a see-through pixel lends nothing of its colour and no pale fringe appears
// around a keyed-out background.
Bitmap resized(const Bitmap& source, int width, int height);

// The bitmap as a PNG file (colour type RGBA, stored without compression).
std::vector<std::uint8_t> encodePng(const Bitmap& bitmap);

}  // namespace toravell
