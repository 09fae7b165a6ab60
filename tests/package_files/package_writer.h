// Writes packages in the game's layout for the reader's tests and the fuzzers'
// seeds: a summary for the chosen file version, the name and import tables,
// an empty export table and some export data after the header; stored as it
// is, or in zlib or LZO chunks. It also says where its fields went, so a test
// can make a package lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toravell::testkit {

enum class Compression { None, Zlib, Lzo };

struct ImportSpec {
    std::string classPackage;
    std::string className;
    std::int32_t outer = 0;
    std::string objectName;
    std::int32_t objectNumber = 0;  // the instance number as stored
};

struct PackageSpec {
    int fileVersion = 512;
    int licenseeVersion = 32;
    std::uint32_t flags = 0;
    std::vector<ImportSpec> imports;
    bool wideNames = false;  // names as UTF-16, as the engine stores names outside Latin-1
    Compression compression = Compression::None;
    std::size_t chunkSize = 1 << 17;  // the uncompressed bytes each chunk covers
    std::size_t blockSize = 1 << 17;  // and each block of a chunk
    std::size_t bodySize = 3000;      // export data after the header
};

// A map (or script package, by its flags) needing these packages: one
// top-level Package import each, among imports of other kinds that are no needs.
PackageSpec packageNeeding(const std::vector<std::string>& packages, std::uint32_t flags = 0x00020000);

struct WrittenPackage {
    std::string bytes;
    std::size_t headerSize = 0;  // as the summary states it
    // Where these summary fields are in the file.
    std::size_t nameCountAt = 0, nameOffsetAt = 0, importCountAt = 0, importOffsetAt = 0, generationCountAt = 0,
                compressionAt = 0, chunkCountAt = 0;
    std::size_t importTableAt = 0;      // in the uncompressed file
    std::vector<std::size_t> chunkAt;   // each chunk's header, in the file
    std::vector<std::size_t> chunkEntryAt;  // each chunk's entry in the summary's chunk table
};

using BlockCompressor = std::function<std::string(std::string_view)>;

// LZO blocks through `lzo` (the tests' own compressor unless another is given).
WrittenPackage writePackage(const PackageSpec& spec, const BlockCompressor& lzo = {});

std::int32_t getInt32(const std::string& bytes, std::size_t at);
void putInt32(std::string& bytes, std::size_t at, std::int32_t value);

}  // namespace toravell::testkit
