/*
 * Decodes uncompressed BMP files into RGBA pixels, scales them by averaging areas, and writes them
 * out as PNG. The three steps share one layout: four bytes a pixel, top row first, no padding
 * between rows, so pixel (x, y) starts at (y * width + x) * 4. decodeBmp brings the file's row
 * order, padding and blue-first colours into that layout. resized and encodePng rely on it and on
 * width and height matching the pixel data.
 */
#include "ui_fltk/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace toravell {

namespace {

// Puts the number together from single bytes, so the processor's own byte order does not matter:
// the bytes 34 12 give 0x1234.
std::uint32_t le16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at] | (d[at + 1] << 8));
}

std::uint32_t le32(std::span<const std::uint8_t> d, std::size_t at) {
    return le16(d, at) | (le16(d, at + 2) << 16);
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER, the smallest we read

}  // namespace

std::optional<Bitmap> decodeBmp(std::span<const std::uint8_t> file, BmpBackground background) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::uint32_t pixelOffset = le32(file, 10);
    const std::uint32_t headerSize = le32(file, 14);
    const auto width = static_cast<std::int32_t>(le32(file, 18));
    const auto signedHeight = static_cast<std::int32_t>(le32(file, 22));
    const std::uint32_t bitsPerPixel = le16(file, 28);
    const std::uint32_t compression = le32(file, 30);
    if (headerSize < kInfoHeaderSize) return std::nullopt;
    constexpr std::uint32_t kRgb = 0, kBitFields = 3;
    const bool plain = bitsPerPixel == 24 && compression == kRgb;
    // 32 bits with alpha: the masks follow the first 40 bytes of a V4 or V5 header.
    const bool withAlpha = bitsPerPixel == 32 && compression == kBitFields && headerSize >= 56 &&
                           le32(file, 54) == 0x00FF0000 && le32(file, 58) == 0x0000FF00 &&
                           le32(file, 62) == 0x000000FF && le32(file, 66) == 0xFF000000;
    if (!plain && !withAlpha) return std::nullopt;
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    // A negative height marks rows stored top row first.
    const bool topDown = signedHeight < 0;
    // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(signedHeight) : signedHeight;
    // With both sides at most 16384, the pixels take at most 2^30 bytes and the height fits an
    // int.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;

    // Five pixels of 3 bytes are 15 bytes, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) & ~std::size_t{3};  // rows pad to 4 bytes
    // Dividing the bytes that are there, rather than multiplying stride by height, cannot
    // overflow; the offset is compared first so that the subtraction cannot wrap.
    if (pixelOffset > file.size() || (file.size() - pixelOffset) / stride < static_cast<std::size_t>(height))
        return std::nullopt;

    Bitmap out;
    out.width = width;
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<std::size_t>(width) * out.height * 4);
    auto fileRow = [&](int screenRow) {
        // In a file stored bottom row first, screen row 0 of 3 is stored row 2.
        const int stored = topDown ? screenRow : out.height - 1 - screenRow;
        return file.subspan(pixelOffset + static_cast<std::size_t>(stored) * stride, stride);
    };
    // The key colour is the bottom left pixel as seen on screen, whichever way the rows are
    // stored.
    const auto bottomLeft = fileRow(out.height - 1);
    const std::array<std::uint8_t, 3> key{bottomLeft[0], bottomLeft[1], bottomLeft[2]};  // blue, green, red

    std::uint8_t* p = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        const auto row = fileRow(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const std::uint8_t* bgr = &row[static_cast<std::size_t>(x) * bytesPerPixel];
            p[0] = bgr[2];
            p[1] = bgr[1];
            p[2] = bgr[0];
            const bool keyed = bgr[0] == key[0] && bgr[1] == key[1] && bgr[2] == key[2];
            // Keying out comes before the file's own alpha, and it clears every pixel of the key
            // colour, not just those connected to the corner.
            p[3] = background == BmpBackground::KeyedOut && keyed ? 0 : withAlpha ? bgr[3] : 255;
        }
    }
    return out;
}

namespace {

// The source pixels that new pixel `k` of `count` covers along an axis of
// `length` old pixels, with the share of each: [first, last] and their weights.
struct Span {
    int first = 0;
    int last = 0;
    std::vector<double> weights;
};

// Shrinking 3 pixels to 2 makes each new one 1.5 wide: the first takes pixel 0 whole and half of
// pixel 1, the second the other half and pixel 2. When enlarging 2 to 4, each new pixel lies
// within a single old one, so pixels are repeated, not blended.
Span coverage(int k, int count, int length) {
    const double step = static_cast<double>(length) / count;
    const double from = k * step, to = (k + 1) * step;
    Span span;
    span.first = static_cast<int>(from);
    // A pixel that the range only touches at its end is left out; the min keeps a rounding error
    // from reaching past the last pixel.
    span.last = std::min(length - 1, static_cast<int>(std::ceil(to)) - 1);
    for (int i = span.first; i <= span.last; ++i)
        span.weights.push_back(std::min<double>(to, i + 1) - std::max<double>(from, i));
    return span;
}

}  // namespace

Bitmap resized(const Bitmap& source, int width, int height) {
    Bitmap out;
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The column shares are the same for every row, so they are worked out once.
    std::vector<Span> columns;
    for (int x = 0; x < width; ++x) columns.push_back(coverage(x, width, source.width));
    std::uint8_t* p = out.rgba.data();
    for (int y = 0; y < height; ++y) {
        const Span rows = coverage(y, height, source.height);
        for (int x = 0; x < width; ++x, p += 4) {
            const Span& cols = columns[static_cast<std::size_t>(x)];
            double colour[3] = {0, 0, 0}, alpha = 0, area = 0;
            for (int sy = rows.first; sy <= rows.last; ++sy) {
                for (int sx = cols.first; sx <= cols.last; ++sx) {
                    const double w = rows.weights[static_cast<std::size_t>(sy - rows.first)] *
                                     cols.weights[static_cast<std::size_t>(sx - cols.first)];
                    const std::uint8_t* q =
                        &source.rgba[(static_cast<std::size_t>(sy) * source.width + static_cast<std::size_t>(sx)) * 4];
                    // Colours are weighted by alpha too, so that invisible pixels do not tint the
                    // edges: opaque red and transparent green in equal parts stay pure red, with
                    // alpha 128.
                    const double a = w * q[3];
                    for (int c = 0; c < 3; ++c) colour[c] += a * q[c];
                    alpha += a;
                    area += w;
                }
            }
            // Where everything covered is transparent there is no colour to average, and 0 avoids
            // dividing by zero.
            for (int c = 0; c < 3; ++c)
                p[c] = alpha > 0 ? static_cast<std::uint8_t>(std::lround(colour[c] / alpha)) : 0;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha / area));
        }
    }
    return out;
}

namespace {

// The checksum PNG asks for at the end of each chunk. The table, built on the first call, holds
// the effect of eight single-bit steps for each byte value.
std::uint32_t crc32(std::span<const std::uint8_t> data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        // Reducing after every byte keeps both sums below 65521, so each fits its 16-bit half of
        // the result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the body alone, while the checksum covers the type and the body.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& body) {
    putBe32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t typeAt = out.size();
    // Four characters, without the literal's closing NUL.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBe32(out, crc32(std::span(out).subspan(typeAt)));
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Bitmap& bitmap) {
    // Each scan line starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
    for (int y = 0; y < bitmap.height; ++y) {
        raw.push_back(0);
        const auto* row = bitmap.rgba.data() + y * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // A zlib stream of stored deflate blocks: no compressor needed for an icon.
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    std::size_t at = 0;
    // A stored block's length has 16 bits, hence the limit of 65535: a 256 by 256 picture has
    // 262400 bytes with its filter bytes and takes five blocks, the last of 260. The loop runs at
    // least once, so that even empty data gets a final block.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        // Bit 0 marks the last block and the zero bits above it mean "stored". The length follows,
        // low byte first, and then its complement, which deflate requires.
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(n));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n));
        zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Taken over the scan lines without the block headers, and written high byte first, unlike the
    // block lengths.
    putBe32(zlib, adler32(raw));

    std::vector<std::uint8_t> header;
    putBe32(header, static_cast<std::uint32_t>(bitmap.width));
    putBe32(header, static_cast<std::uint32_t>(bitmap.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, no filter set, no interlace

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace toravell
