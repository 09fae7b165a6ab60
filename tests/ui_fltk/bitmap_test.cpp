/*
 * Checks the bitmap code from both sides: BMP files built byte by byte go into decodeBmp, and what
 * encodePng writes is taken apart again by small readers kept here. resized is tried on pictures
 * whose right result is known beforehand. The last part reads the program's own pictures and icon
 * file, with zlib unpacking the PNGs, and checks their corners and middles. Whatever the source,
 * pixels are compared as RGBA bytes with the top row first, so each reader turns its format's
 * order into that one.
 */
#include "ui_fltk/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

namespace toravell {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;

// Low byte first, as BMP stores numbers: 0x1234 puts 0x34 at `at` and 0x12 after it. The bytes
// must already exist; nothing grows here.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A 24-bit BMP of `rows` (top row first), stored bottom-up unless topDown;
// padding bytes are 0xEE so a decoder that reads them shows it.
Bytes makeBmp(const std::vector<std::vector<Rgb>>& rows, bool topDown = false) {
    const auto height = static_cast<std::uint32_t>(rows.size());
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // it.
    const auto width = static_cast<std::uint32_t>(rows.front().size());
    // Rounds a row up to a multiple of 4 bytes: 2 pixels take 6 and get 8, 3 pixels take 9 and get
    // 12.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    // 54 is the 14-byte file header plus the 40-byte info header. Header fields not written below
    // keep 0xEE as well, so a decoder that leans on them shows it too.
    Bytes b(54 + stride * height, 0xEE);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    // Where the pixels start; the next field is the info header's own size.
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, width);
    // A negative height marks rows stored top first: 2 becomes 0xFFFFFFFE.
    put32(b, 22, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 30, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        // With two rows stored bottom-up, the top row y = 0 lands in stored row 1.
        const std::uint32_t stored = topDown ? y : height - 1 - y;
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb& p = rows[y][x];
            std::uint8_t* q = &b[54 + stored * stride + x * 3];
            q[0] = p[2];  // blue, green, red
            q[1] = p[1];
            q[2] = p[0];
        }
    }
    return b;
}

// Groups the bytes by four, so a failed comparison shows whole pixels. The length must be a
// multiple of 4.
std::vector<std::array<std::uint8_t, 4>> pixelsOf(const Bitmap& bm) {
    std::vector<std::array<std::uint8_t, 4>> out;
    for (std::size_t i = 0; i < bm.rgba.size(); i += 4)
        out.push_back({bm.rgba[i], bm.rgba[i + 1], bm.rgba[i + 2], bm.rgba[i + 3]});
    return out;
}

constexpr Rgb kWhite{255, 255, 255}, kRed{200, 10, 20}, kBlue{5, 6, 250}, kGrey{90, 90, 90};

// Keying out changes only the alpha: the expected pixels keep their colour with alpha 0, and every
// pixel of the bottom-left colour goes, not just the corner. The same picture stored both ways
// must decode alike.
TEST(Bitmap, DecodesRowsInScreenOrderWithTheBottomLeftColourKeyedOut) {
    struct Case {
        const char* name;
        std::vector<std::vector<Rgb>> rows;
        bool topDown;
        BmpBackground background;
        std::vector<std::array<std::uint8_t, 4>> expected;  // top row first
    };
    const Case cases[] = {
        {"bottom-up, opaque", {{kRed, kBlue}, {kGrey, kWhite}}, false, BmpBackground::AsStored,
         {{200, 10, 20, 255}, {5, 6, 250, 255}, {90, 90, 90, 255}, {255, 255, 255, 255}}},
        {"top-down, opaque", {{kRed, kBlue}, {kGrey, kWhite}}, true, BmpBackground::AsStored,
         {{200, 10, 20, 255}, {5, 6, 250, 255}, {90, 90, 90, 255}, {255, 255, 255, 255}}},
        // The bottom-left pixel is grey here, so grey goes, white stays.
        {"keyed out: the bottom-left colour, wherever it is", {{kGrey, kWhite}, {kGrey, kRed}}, false,
         BmpBackground::KeyedOut, {{90, 90, 90, 0}, {255, 255, 255, 255}, {90, 90, 90, 0}, {200, 10, 20, 255}}},
        {"keyed out, stored top-down", {{kWhite, kRed}, {kWhite, kBlue}}, true, BmpBackground::KeyedOut,
         {{255, 255, 255, 0}, {200, 10, 20, 255}, {255, 255, 255, 0}, {5, 6, 250, 255}}},
        // Three pixels make 9 bytes a row, padded to 12: the padding is no pixel.
        {"padded rows", {{kRed, kBlue, kGrey}, {kBlue, kGrey, kRed}}, false, BmpBackground::AsStored,
         {{200, 10, 20, 255}, {5, 6, 250, 255}, {90, 90, 90, 255},
          {5, 6, 250, 255}, {90, 90, 90, 255}, {200, 10, 20, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bitmap = decodeBmp(makeBmp(c.rows, c.topDown), c.background);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, static_cast<int>(c.rows.front().size()));
        EXPECT_EQ(bitmap->height, static_cast<int>(c.rows.size()));
        EXPECT_EQ(pixelsOf(*bitmap), c.expected);
    }
}

TEST(Bitmap, RefusesWhatIsNotAnUncompressed24BitBmp) {
    // Two rows of 8 bytes after 54 bytes of headers, 70 in all. The rows below each spoil one
    // thing in this file, apart from the empty one.
    const Bytes good = makeBmp({{kRed, kBlue}, {kGrey, kWhite}});
    struct Case {
        const char* name;
        Bytes data;
    };
    // Works on a copy, so one row's damage does not reach the next. The auto parameter takes a
    // different lambda type each time.
    auto changed = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"empty", {}},
        {"headers cut short", Bytes(good.begin(), good.begin() + 40)},
        {"not BM", changed([](Bytes& b) { b[0] = 'X'; })},
        {"32 bits a pixel without alpha", changed([](Bytes& b) { put16(b, 28, 32); })},
        {"32 bits, bit fields of a V3 header too short for alpha", changed([](Bytes& b) {
             // Two pixels of 4 bytes fill 8 bytes, just what a padded 24-bit row takes. The pixel
             // data is therefore long enough, and a refusal has to come from the format.
             put16(b, 28, 32);
             // Compression 3 means bit fields; the info header still says 40 bytes.
             put32(b, 30, 3);
         })},
        {"8 bits a pixel", changed([](Bytes& b) { put16(b, 28, 8); })},
        {"run-length compressed", changed([](Bytes& b) { put32(b, 30, 1); })},
        {"zero width", changed([](Bytes& b) { put32(b, 18, 0); })},
        {"zero height", changed([](Bytes& b) { put32(b, 22, 0); })},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1)},
        {"pixels past the end", changed([](Bytes& b) { put32(b, 10, 60); })},
        {"pixel offset beyond the file", changed([](Bytes& b) { put32(b, 10, 0x7FFFFFFF); })},
        {"huge width", changed([](Bytes& b) { put32(b, 18, 0x40000000); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeBmp(c.data, BmpBackground::AsStored));
    }
}

TEST(Bitmap, DecodesEveryPictureOfTheProgram) {
    struct Case {
        const char* file;
        int width, height;
        BmpBackground background;
        // Whether the very first pixel, top left, has alpha 0.
        bool cornerSeeThrough;
    };
    const Case cases[] = {
        {"install.bmp", 58, 49, BmpBackground::KeyedOut, true},
        {"exit.bmp", 58, 49, BmpBackground::KeyedOut, true},
        {"empty_cache.bmp", 58, 49, BmpBackground::KeyedOut, true},
        {"save.bmp", 58, 49, BmpBackground::KeyedOut, true},
        {"schedule.bmp", 58, 49, BmpBackground::KeyedOut, true},
        // The icon's own alpha: a tile with rounded corners.
        {"toravell_16.bmp", 16, 16, BmpBackground::AsStored, true},
        {"toravell_24.bmp", 24, 24, BmpBackground::AsStored, true},
        {"toravell_32.bmp", 32, 32, BmpBackground::AsStored, true},
        {"toravell_48.bmp", 48, 48, BmpBackground::AsStored, true},
        {"toravell_64.bmp", 64, 64, BmpBackground::AsStored, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(TORAVELL_RESOURCES) + "/" + c.file, std::ios::binary);
        // Stops at a missing picture, which would otherwise look like a decoding failure.
        ASSERT_TRUE(in);
        // Braces, because with parentheses this line would declare a function.
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto bitmap = decodeBmp(file, c.background);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        // The tiles' rounded corners are white and must not cover the window.
        EXPECT_EQ(bitmap->rgba[3] == 0, c.cornerSeeThrough);
        // Byte offset of the middle pixel: for 58 x 49 it is (24 * 58 + 29) * 4 = 5684, with the
        // alpha 3 bytes on.
        const std::size_t middle = (static_cast<std::size_t>(c.height / 2) * c.width + c.width / 2) * 4;
        EXPECT_EQ(bitmap->rgba[middle + 3], 255) << "the symbol in the middle is see-through";
    }
}

// A bitmap of one colour and alpha, `width` x `height`.
Bitmap filled(int width, int height, std::array<std::uint8_t, 4> pixel) {
    Bitmap b{width, height, {}};
    // The pixel list starts empty and grows by four bytes a turn, so it ends at width * height *
    // 4.
    for (int i = 0; i < width * height; ++i) b.rgba.insert(b.rgba.end(), pixel.begin(), pixel.end());
    return b;
}

TEST(Bitmap, ResizesSmoothlyWithoutTheSeeThroughColourBleeding) {
    // Left half opaque red, right half see-through white: the keyed-out tile corner.
    Bitmap half = filled(4, 2, {200, 10, 20, 255});
    const std::array<std::uint8_t, 4> seeThroughWhite{255, 255, 255, 0};
    // Columns 2 and 3 of both rows are overwritten in place, alpha included.
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) std::copy_n(seeThroughWhite.data(), 4, &half.rgba[static_cast<std::size_t>(y * 4 + x) * 4]);
    struct Case {
        const char* name;
        Bitmap source;
        int width, height;
    };
    const Case cases[] = {
        {"same size", half, 4, 2},
        {"150 %", half, 6, 3},
        {"200 %", half, 8, 4},
        {"odd growth", half, 7, 5},
        {"shrunk", half, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap out = resized(c.source, c.width, c.height);
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, c.height);
        // Checked before the loops below index into the pixels.
        ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                const std::uint8_t* p = &out.rgba[static_cast<std::size_t>(y * c.width + x) * 4];
                // The left half stays solid, the right half see-through; the pixel
                // on the seam is partly see-through but never paler than red.
                const double middle = (x + 0.5) * 4.0 / c.width;
                if (middle < 1.5) {
                    EXPECT_EQ(p[3], 255);
                }
                if (middle > 2.5) {
                    EXPECT_EQ(p[3], 0);
                }
                // The colour must be weighted by alpha. A plain average of red and the hidden
                // white would give about 227, 132, 137 halfway, a pale fringe. Where alpha is 0
                // the colour does not matter.
                if (p[3] > 0) {
                    // Compared as int so that a failure prints numbers, not characters. The outer
                    // parentheses keep the macro from splitting its arguments at the commas.
                    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{200, 10, 20}));
                }
            }
        }
    }
}

TEST(Bitmap, ResizingKeepsTheMeanOfAnOpaquePicture) {
    // A checkerboard of black and white grows to a flat mean, not to stripes.
    Bitmap board = filled(4, 4, {0, 0, 0, 255});
    // Squares whose row and column add up to an even number turn white, 8 of 16, so the mean is
    // 127.5. Only three bytes are filled; the alpha is already 255.
    for (int i = 0; i < 16; ++i)
        if ((i / 4 + i % 4) % 2 == 0) std::fill_n(&board.rgba[static_cast<std::size_t>(i) * 4], 3, 255);
    const Bitmap out = resized(board, 6, 6);
    double sum = 0;
    // Black, white and their mixtures are grey, so the red byte stands for the whole pixel.
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        EXPECT_EQ(out.rgba[i + 3], 255);
        sum += out.rgba[i];
    }
    // 36 is the 6 x 6 pixels of the result. The tolerance leaves room for rounding to whole bytes.
    EXPECT_NEAR(sum / 36, 127.5, 1.0);
}

// Reads back what encodePng wrote: chunk types and bodies, checked for length.
struct Chunk {
    std::string type;
    Bytes body;
    // The four bytes as stored, not computed again here; the PNG test compares only those of IEND.
    Bytes crc;
};

std::size_t le(const Bytes& b, std::size_t at) {
    // The top byte is made unsigned before the shift: as an int, 0x80 << 24 would reach the sign
    // bit and spread ones through a 64-bit size.
    return static_cast<std::size_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// PNG keeps its numbers high byte first, unlike BMP and icon files, which le reads.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    // Past the 8-byte signature.
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its body: length, type and CRC, 4 each. The length counts
    // only the body, so an IHDR of 13 bytes moves on by 25, from 8 to 33.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = be32(png, at);
        Chunk c;
        c.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        c.body.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        c.crc.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length),
                     png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    // The loop also ends when fewer than 12 bytes remain, and those would go unnoticed without
    // this check.
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    return chunks;
}

// Undoes stored deflate blocks; fails the test on anything else.
Bytes inflateStored(const Bytes& zlib, std::uint32_t& adler) {
    Bytes out;
    // Past the two bytes of the zlib header.
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        EXPECT_LE(at + 5, zlib.size());
        // The expectation above records a failure but does not stop, so this return keeps the
        // reads below inside the data. The caller's adler is then left as it was.
        if (at + 5 > zlib.size()) return out;
        last = (zlib[at] & 1) != 0;
        // Bit 0 marks the last block and the next two bits are 0 for a stored one. The rest of the
        // byte is padding, which the encoder is expected to leave zero.
        EXPECT_EQ(zlib[at] >> 1, 0) << "not a stored block";
        const std::uint32_t n = zlib[at + 1] | (zlib[at + 2] << 8);
        const std::uint32_t notN = zlib[at + 3] | (zlib[at + 4] << 8);
        // A stored block gives its length twice, the second time with all bits flipped: 5 goes
        // with 0xFFFA.
        EXPECT_EQ(n ^ 0xFFFF, notN);
        out.insert(out.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + n));
        at += 5 + n;
    }
    // The checksum is high byte first, while the block lengths are low byte first.
    adler = be32(zlib, at);
    EXPECT_EQ(at + 4, zlib.size());
    return out;
}

TEST(Bitmap, WritesAPngOfThePixels) {
    struct Case {
        const char* name;
        int width, height;
        std::uint32_t adler;  // 0: not checked
        int blocks;
    };
    const Case cases[] = {
        // Five zero bytes (filter byte, then RGBA 0,0,0,0): a = 1, b = 5.
        {"one black see-through pixel", 1, 1, 0x00050001, 1},
        {"an icon", 32, 32, 0, 1},
        // 100 rows of 1 + 800 bytes do not fit in one stored block.
        {"larger than one stored block", 200, 100, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bm{c.width, c.height, {}};
        // Zeros where the checksum is known in advance. Elsewhere steps of 7, cut to a byte, make
        // neighbouring bytes differ, so a shifted or swapped byte shows.
        for (int i = 0; i < c.width * c.height * 4; ++i) bm.rgba.push_back(c.adler ? 0 : static_cast<std::uint8_t>(i * 7));
        const Bytes png = encodePng(bm);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        const auto chunks = chunksOf(png);
        // Three chunks also means that all the pixels sit in a single IDAT, which the lines below
        // rely on.
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(be32(chunks[0].body, 0), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(be32(chunks[0].body, 4), static_cast<std::uint32_t>(c.height));
        // Depth 8, colour type 6 for RGBA, then the standard compression and filter methods and no
        // interlacing.
        EXPECT_EQ(Bytes(chunks[0].body.begin() + 8, chunks[0].body.end()), (Bytes{8, 6, 0, 0, 0}));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        // IEND's CRC is the same in every PNG: it checks the CRC of an empty body.
        EXPECT_EQ(chunks[2].crc, (Bytes{0xAE, 0x42, 0x60, 0x82}));

        std::uint32_t adler = 0;
        const Bytes raw = inflateStored(chunks[1].body, adler);
        // Each row has one filter byte before its pixels: 100 rows of 801 bytes make 80100, more
        // than the 65535 a stored block can hold.
        ASSERT_EQ(raw.size(), static_cast<std::size_t>(c.height) * (1 + c.width * 4));
        for (int y = 0; y < c.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * (1 + c.width * 4);
            // Filter 0 leaves the bytes as they are, so the row can be compared with the bitmap
            // directly.
            ASSERT_EQ(raw[row], 0) << "row " << y << " has a filter";
            ASSERT_TRUE(std::equal(raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                                   raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + c.width * 4),
                                   bm.rgba.begin() + static_cast<std::ptrdiff_t>(y) * c.width * 4))
                << "row " << y;
        }
        if (c.adler) {
            EXPECT_EQ(adler, c.adler);
        }
        int blocks = 0;
        // Walks the same blocks again to count them. inflateStored has already checked that their
        // lengths add up to raw.size(), so `left` comes down to exactly zero. The second condition
        // counts one block even for empty data.
        for (std::size_t at = 2, left = raw.size(); left > 0 || blocks == 0; ++blocks) {
            const std::size_t n = chunks[1].body[at + 1] | (chunks[1].body[at + 2] << 8);
            at += 5 + n;
            left -= n;
        }
        EXPECT_EQ(blocks, c.blocks);
    }
}

}  // namespace
}  // namespace toravell

namespace toravell {
namespace {

// A file that does not open gives no bytes, which both decodeBmp and decodeOurPng refuse.
Bytes fileBytes(const std::string& name) {
    std::ifstream in(std::string(TORAVELL_RESOURCES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels of one of our PNG files (8-bit RGBA, rows unfiltered, as the
// drawing script writes them); nothing for any other kind.
std::optional<Bitmap> decodeOurPng(const Bytes& png) {
    // 33 bytes are the signature and the whole IHDR chunk, so the fields read here and in the next
    // line are present.
    if (png.size() < 33 || png[25] != 6 || png[24] != 8) return std::nullopt;  // IHDR: depth 8, RGBA
    Bitmap out{static_cast<int>(be32(png, 16)), static_cast<int>(be32(png, 20)), {}};
    // The compressed stream may be spread over several IDAT chunks. They are joined in file order
    // and only then unpacked, as they form one zlib stream.
    Bytes compressed;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = be32(png, at);
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
            compressed.insert(compressed.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    // One more byte than the pixels need, for the filter byte in front of each row.
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4 + 1;
    Bytes raw(stride * out.height);
    // Goes in as the room available and comes back as the bytes written. A different number means
    // that the data does not fit the width and height in the header.
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, compressed.data(), compressed.size()) != Z_OK || size != raw.size())
        return std::nullopt;
    for (int y = 0; y < out.height; ++y) {
        if (raw[y * stride] != 0) return std::nullopt;  // a filtered row
        // Leaves out the filter byte, so rgba holds pixels only.
        out.rgba.insert(out.rgba.end(), raw.begin() + y * stride + 1, raw.begin() + (y + 1) * stride);
    }
    return out;
}

// The images of an icon file: its bitmaps (BGRA, bottom-up, height doubled by
// the mask) and its PNGs, each as pixels, with the AND mask's bit of the
// top-left pixel of a bitmap.
struct IconImage {
    Bitmap pixels;
    // Empty for a PNG image, which carries no AND mask.
    std::optional<bool> cornerMasked;
};

std::vector<IconImage> iconImages(const Bytes& ico) {
    std::vector<IconImage> images;
    const int count = ico[4] | ico[5] << 8;
    for (int k = 0; k < count; ++k) {
        // A 6-byte header comes first, then 16 bytes for each image: entry 2 starts at 38. Its
        // size is at 8 within the entry and its place in the file at 12.
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(k);
        const std::size_t size = le(ico, entry + 8), at = le(ico, entry + 12);
        const Bytes blob(ico.begin() + at, ico.begin() + at + size);
        // The first byte of the PNG signature. A bitmap starts with its info header's size
        // instead.
        if (blob[0] == 0x89) {
            // A PNG that does not decode is left out; the count of images in the test below then
            // falls short.
            if (auto png = decodeOurPng(blob)) images.push_back({*png, std::nullopt});
            continue;
        }
        // An icon's bitmap has no file header, so width and height are at 4 and 8. The stored
        // height counts colours and mask together: 32 for a 16-pixel icon.
        const int width = static_cast<int>(le(blob, 4)), height = static_cast<int>(le(blob, 8)) / 2;
        Bitmap b{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The pixels follow the 40-byte header, bottom row first. At 4 bytes a pixel the
                // rows need no padding.
                const std::uint8_t* p = &blob[40 + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
                std::uint8_t* q = &b.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
            }
        // One bit a pixel, rounded up to 4 bytes a row: 16 pixels take 4 bytes, 48 take 8.
        const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
        // The mask comes after the colours and is bottom-up too, so the picture's top row is the
        // mask's last.
        const std::size_t topRow = 40 + static_cast<std::size_t>(width) * height * 4 + (height - 1) * maskStride;
        // The highest bit belongs to the leftmost pixel; set means masked out.
        images.push_back({b, (blob[topRow] & 0x80) != 0});
    }
    return images;
}

TEST(Icon, EverySizeInEveryFileHasSeeThroughCornersAndAnOpaqueMiddle) {
    // Pictures from all three sources are gathered first, so one loop can hold them to the same
    // rules.
    std::vector<std::pair<std::string, Bitmap>> all;
    for (int size : {16, 24, 32, 48, 64}) {
        const std::string name = "toravell_" + std::to_string(size) + ".bmp";
        if (auto b = decodeBmp(fileBytes(name), BmpBackground::AsStored)) all.emplace_back(name, *b);
        else ADD_FAILURE() << name << " does not decode";
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = "icons/toravell_" + std::to_string(size) + ".png";
        if (auto b = decodeOurPng(fileBytes(name))) all.emplace_back(name, *b);
        else ADD_FAILURE() << name << " is not an RGBA PNG";
    }
    const std::vector<IconImage> ico = iconImages(fileBytes("toravell.ico"));
    // Also catches images that iconImages left out.
    EXPECT_EQ(ico.size(), 7u);
    for (const IconImage& image : ico) {
        const std::string name = "toravell.ico at " + std::to_string(image.pixels.width);
        all.emplace_back(name, image.pixels);
        // Whatever draws icons without alpha masks the corners out too.
        if (image.cornerMasked) {
            EXPECT_TRUE(*image.cornerMasked) << name;
        }
    }
    for (const auto& [name, b] : all) {
        SCOPED_TRACE(name);
        // Square, so `last` serves for both columns and rows below.
        ASSERT_EQ(b.width, b.height);
        const auto alpha = [&](int x, int y) { return b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4 + 3]; };
        const int last = b.width - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_EQ(alpha(x, y), 0);
        EXPECT_EQ(alpha(b.width / 2, b.height / 2), 255);
        // Halfway along the top row the tile must reach the edge; only its corners are cut away.
        EXPECT_EQ(alpha(b.width / 2, 0), 255) << "the tile's edge is see-through";
    }
}

}  // namespace
}  // namespace toravell
