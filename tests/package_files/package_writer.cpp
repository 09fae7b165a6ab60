/*
 * Builds whole packages in memory for the tests, stored or cut into compressed chunks, and notes
 * where the fields lie so that a test can falsify them afterwards. The imports are written first,
 * since they collect the names, then the name table and some filler as export data. The summary
 * comes last but stands first in the file, so it is written again as the sizes and offsets it must
 * state become known. A package spec goes in and its bytes and positions come out; getInt32 and
 * putInt32 then read and change single fields in those bytes.
 */
#include "package_files/package_writer.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

#include "package_files/lzo1x_encoder.h"

namespace toravell::testkit {
namespace {

// Writes the low byte first: 0x70010 becomes 10 00 07 00. The wide parameter takes sizes, negative
// numbers and unsigned constants alike; the cast keeps the low 32 bits, so -1 becomes four FF
// bytes.
void int32(std::string& out, std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

// UTF-8 to UTF-16 code units; the tests' names are in the Basic Multilingual Plane.
std::u16string utf16(std::string_view text) {
    // The text must be well-formed UTF-8, as the bytes after a lead byte are taken unchecked. For
    // "é", C3 A9, the result is (3 << 6) | 0x29 = 0xE9.
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            units += c;
            i += 1;
        } else if (c < 0xE0) {
            units += static_cast<char16_t>(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
            i += 2;
        } else {
            units += static_cast<char16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
            i += 3;
        }
    }
    return units;
}

// The length counts the terminator, and its sign tells the encoding: "None" is written as 5 and
// five bytes, or wide as -5 and ten bytes.
void string(std::string& out, std::string_view text, bool wide) {
    if (!wide) {
        int32(out, static_cast<std::int64_t>(text.size()) + 1);
        out.append(text);
        out += '\0';
        return;
    }
    const std::u16string units = utf16(text);
    int32(out, -(static_cast<std::int64_t>(units.size()) + 1));
    for (const char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    out.append(2, '\0');
}

std::string compressZlib(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    // The size goes in as the room available and comes back as the bytes used, so the string has
    // to be cut to it afterwards.
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK)
        throw std::runtime_error("zlib failed");
    out.resize(size);
    return out;
}

}  // namespace

PackageSpec packageNeeding(const std::vector<std::string>& packages, std::uint32_t flags) {
    PackageSpec spec;
    spec.flags = flags;
    spec.imports.push_back({"Core", "Class", 0, "Engine"});  // top level, but a class
    for (const std::string& p : packages) {
        spec.imports.push_back({"Core", "Package", 0, p});
        // Outer references are negative and count from 1. For the first package the list then
        // holds 2 imports, so this is -2, meaning import 1. The group pushed next is import 2, or
        // -3, which is why the mesh below uses package - 1 as its outer.
        const auto package = -static_cast<std::int32_t>(spec.imports.size());  // the import just made
        spec.imports.push_back({"Core", "Package", package, "Meshes"});      // a group inside it
        spec.imports.push_back({"Engine", "StaticMesh", package - 1, p + "_Rock"});
    }
    return spec;
}

WrittenPackage writePackage(const PackageSpec& spec, const BlockCompressor& lzo) {
    WrittenPackage w;
    const bool compressed = spec.compression != Compression::None;
    const int v = spec.fileVersion;

    std::vector<std::string> names{"None"};
    // A name is added at its first use, so the name table can be built only after the last import
    // is written. "None" is there from the start and keeps index 0.
    const auto index = [&](const std::string& name) {
        auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) it = names.insert(names.end(), name);
        return static_cast<std::int32_t>(it - names.begin());
    };
    std::string imports;
    for (const ImportSpec& i : spec.imports) {
        int32(imports, index(i.classPackage));
        int32(imports, 0);
        int32(imports, index(i.className));
        int32(imports, 0);
        int32(imports, i.outer);
        int32(imports, index(i.objectName));
        int32(imports, i.objectNumber);
    }
    std::string nameTable;
    for (const std::string& n : names) {
        string(nameTable, n, spec.wideNames);
        int32(nameTable, 0x70010);  // the name's flags, 64 bits
        int32(nameTable, 0);
    }
    std::string body;
    // The text shifts by 0, 1 or 2 letters every 997 bytes, so the filler compresses well without
    // being one unbroken pattern.
    for (std::size_t i = 0; i < spec.bodySize; ++i) body += static_cast<char>("export data "[i % 12] + (i / 997) % 3);

    const std::size_t tail = nameTable.size() + imports.size() + body.size();
    // Rounds up: 250 bytes in chunks of 100 give 349 / 100 = 3, while 200 bytes give exactly 2.
    const std::size_t chunks = compressed ? (tail + spec.chunkSize - 1) / spec.chunkSize : 0;

    // The summary, twice: the first time only to learn its size.
    std::string summary;
    // The length depends on the version and the number of chunks, not on the arguments, as each
    // offset and size takes four bytes. That is what makes a repeated pass fit in the same space.
    const auto writeSummary = [&](std::size_t summarySize, const std::vector<std::int64_t>& chunkOffsets,
                                  const std::vector<std::int64_t>& chunkSizes) {
        summary.clear();
        // Table offsets are those of the uncompressed layout, even in a compressed package; the
        // chunk entries say where those bytes really are.
        const std::size_t nameOffset = summarySize;
        const std::size_t importOffset = nameOffset + nameTable.size();
        const std::size_t tablesEnd = importOffset + imports.size();
        w.headerSize = tablesEnd;
        w.importTableAt = importOffset;
        int32(summary, 0x9E2A83C1);
        // The version is in the low 16 bits and the licensee's in the high ones: 32 and 512 give
        // 0x00200200.
        int32(summary, (static_cast<std::int64_t>(spec.licenseeVersion) << 16) | v);
        int32(summary, static_cast<std::int64_t>(tablesEnd));
        string(summary, "None", false);
        int32(summary, spec.flags | (compressed ? 0x02000000u : 0u));
        w.nameCountAt = summary.size();
        int32(summary, static_cast<std::int64_t>(names.size()));
        w.nameOffsetAt = summary.size();
        int32(summary, static_cast<std::int64_t>(nameOffset));
        int32(summary, 0);  // no exports
        int32(summary, static_cast<std::int64_t>(tablesEnd));
        w.importCountAt = summary.size();
        int32(summary, static_cast<std::int64_t>(spec.imports.size()));
        w.importOffsetAt = summary.size();
        int32(summary, static_cast<std::int64_t>(importOffset));
        int32(summary, static_cast<std::int64_t>(tablesEnd));  // depends
        if (v >= 623) {
            int32(summary, static_cast<std::int64_t>(tablesEnd));
            int32(summary, 0);
            int32(summary, 0);
        }
        if (v >= 584) int32(summary, 0);  // no thumbnails
        for (int i = 0; i < 16; ++i) summary += static_cast<char>(0xA0 + i);
        w.generationCountAt = summary.size();
        int32(summary, 1);
        int32(summary, 0);
        int32(summary, static_cast<std::int64_t>(names.size()));
        int32(summary, 0);
        int32(summary, 3809);  // engine
        int32(summary, 0);     // cooker
        w.compressionAt = summary.size();
        int32(summary, spec.compression == Compression::Zlib ? 1 : spec.compression == Compression::Lzo ? 2 : 0);
        w.chunkCountAt = summary.size();
        int32(summary, static_cast<std::int64_t>(chunks));
        // Each pass adds its positions again, so those of the pass before must go.
        w.chunkEntryAt.clear();
        for (std::size_t c = 0; c < chunks; ++c) {
            w.chunkEntryAt.push_back(summary.size());
            const std::size_t from = c * spec.chunkSize;
            int32(summary, static_cast<std::int64_t>(summarySize + from));
            // The last chunk takes what is left: 100, 100 and 50 for a tail of 250. The chunk's
            // place and size in the file stay 0 until the chunks are packed.
            int32(summary, static_cast<std::int64_t>(std::min(spec.chunkSize, tail - from)));
            int32(summary, c < chunkOffsets.size() ? chunkOffsets[c] : 0);
            int32(summary, c < chunkSizes.size() ? chunkSizes[c] : 0);
        }
        int32(summary, 0);           // package source
        if (v >= 516) int32(summary, 0);  // no additional packages to cook
        if (v >= 767) int32(summary, 0);  // no texture allocations
    };
    writeSummary(0, {}, {});
    const std::size_t summarySize = summary.size();
    // The second pass states true table offsets, and a stored package is finished with it.
    writeSummary(summarySize, {}, {});

    const std::string uncompressed = nameTable + imports + body;
    if (!compressed) {
        w.bytes = summary + uncompressed;
        return w;
    }
    // A compressor passed by the caller is used only for LZO; an empty one falls back to
    // compressLzo1x.
    const BlockCompressor pack = spec.compression == Compression::Zlib ? BlockCompressor(compressZlib)
                                 : lzo                                 ? lzo
                                                                       : BlockCompressor(compressLzo1x);
    std::vector<std::string> chunkBytes;
    std::vector<std::int64_t> offsets, sizes;
    std::size_t at = summarySize;
    for (std::size_t c = 0; c < chunks; ++c) {
        const std::string_view data = std::string_view(uncompressed).substr(c * spec.chunkSize, spec.chunkSize);
        // Collected separately because the size pairs of all blocks stand before the first block's
        // data.
        std::string pairs, blocks;
        for (std::size_t b = 0; b < data.size(); b += spec.blockSize) {
            const std::string_view piece = data.substr(b, spec.blockSize);
            const std::string packed = pack(piece);
            int32(pairs, static_cast<std::int64_t>(packed.size()));
            int32(pairs, static_cast<std::int64_t>(piece.size()));
            blocks += packed;
        }
        std::string chunk;
        int32(chunk, 0x9E2A83C1);
        int32(chunk, static_cast<std::int64_t>(spec.blockSize));
        // This total covers the packed blocks alone, whereas the size in the chunk table also
        // includes this header and the pairs.
        int32(chunk, static_cast<std::int64_t>(blocks.size()));
        int32(chunk, static_cast<std::int64_t>(data.size()));
        chunk += pairs + blocks;
        w.chunkAt.push_back(at);
        offsets.push_back(static_cast<std::int64_t>(at));
        sizes.push_back(static_cast<std::int64_t>(chunk.size()));
        at += chunk.size();
        chunkBytes.push_back(std::move(chunk));
    }
    // The third pass fills in the chunks' places and sizes. It has the same length as before, so
    // the offsets counted from summarySize stay right.
    writeSummary(summarySize, offsets, sizes);
    w.bytes = summary;
    for (const std::string& c : chunkBytes) w.bytes += c;
    return w;
}

std::int32_t getInt32(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    // Starts at the highest byte, the reverse of int32; at() throws if the field reaches past the
    // end.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(u);
}

void putInt32(std::string& bytes, std::size_t at, std::int32_t value) {
    std::string four;
    int32(four, value);
    // At least four bytes must follow the position, or the string would grow and the file change
    // its length.
    bytes.replace(at, 4, four);
}

}  // namespace toravell::testkit
