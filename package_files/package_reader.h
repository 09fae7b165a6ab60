// Reading what a package of the game (a map .ut3, a content .upk, a script .u)
// says about itself: its summary, name table and import table, and from them
// the packages it needs. Reads only the header: of an uncompressed file no byte
// past the summary's header size; of a compressed one only the summary and the
// chunks that hold the tables. A malformed package gives a reason, never an
// exception, a read outside the file or more memory than kPackageMemoryAllowance.
// Standard library and zlib only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package_files/byte_source.h"

namespace toravell {

inline constexpr std::uint32_t kPackageTag = 0x9E2A83C1;
inline constexpr std::uint32_t kPackageContainsMap = 0x00020000;
inline constexpr std::uint32_t kPackageContainsScript = 0x00200000;
inline constexpr std::uint32_t kPackageStoredCompressed = 0x02000000;

inline constexpr std::uint32_t kPackageCompressionZlib = 1;
inline constexpr std::uint32_t kPackageCompressionLzo = 2;

// The file versions whose summary layout the reader knows: the game's own (512
// across its patches) and the engine's neighbours that share the layout.
inline constexpr int kOldestPackageVersion = 490;
inline constexpr int kNewestPackageVersion = 900;

// All that reading one package may hold at once: tables, names, chunks.
inline constexpr std::size_t kPackageMemoryAllowance = 64u << 20;

struct PackageGeneration {
    std::int32_t exportCount = 0, nameCount = 0, netObjectCount = 0;
};

// Where a piece of the uncompressed file is stored, compressed.
struct PackageChunk {
    std::int32_t uncompressedOffset = 0, uncompressedSize = 0;
    std::int32_t compressedOffset = 0, compressedSize = 0;
};

struct PackageSummary {
    int fileVersion = 0;      // the low 16 bits of the version
    int licenseeVersion = 0;  // the high 16 bits
    std::int32_t headerSize = 0;
    std::string folderName;
    std::uint32_t flags = 0;
    std::int32_t nameCount = 0, nameOffset = 0;
    std::int32_t exportCount = 0, exportOffset = 0;
    std::int32_t importCount = 0, importOffset = 0;
    std::int32_t dependsOffset = 0;
    std::int32_t importExportGuidsOffset = 0, importGuidsCount = 0, exportGuidsCount = 0;  // from version 623
    std::int32_t thumbnailTableOffset = 0;                                                 // from version 584
    std::array<std::uint8_t, 16> guid{};
    std::vector<PackageGeneration> generations;
    std::int32_t engineVersion = 0, cookerVersion = 0;
    std::uint32_t compressionFlags = 0;
    std::vector<PackageChunk> chunks;  // none: the file is stored as it is
};

// One object the package takes from another. Names are spelled out: a name
// with an instance number n > 0 is the name table's entry followed by "_" and
// n - 1, as the engine spells it ("Pack" and 3 are "Pack_2"), so a package
// name is the name of its file.
struct PackageImport {
    std::string classPackage;
    std::string className;
    std::int32_t outer = 0;  // 0: none (a top-level object); < 0: import -outer-1; > 0: export outer-1
    std::string objectName;
};

struct PackageContents {
    bool ok = false;
    std::string reason;  // why the package could not be read, when !ok
    PackageSummary summary;
    // The name table's entries as the file holds their bytes (one to a
    // NUL; UTF-16 entries as UTF-8).
    std::vector<std::string> names;
    std::vector<PackageImport> imports;
    // The packages this one needs: its top-level imports of class Package, in
    // table order, each once (names compared ignoring ASCII case). Bytes from
    // the file: not yet checked as file names.
    std::vector<std::string> needs;

    bool containsMap() const { return (summary.flags & kPackageContainsMap) != 0; }
    bool containsScript() const { return (summary.flags & kPackageContainsScript) != 0; }
};

PackageContents readPackage(ByteSource& source);
// The file at `path` (UTF-8); a file that cannot be opened says so in the reason.
PackageContents readPackageFile(const std::string& path);

// Whether two package names are the same to the engine, which ignores ASCII
// case (as Windows does in the file names).
bool samePackageName(std::string_view a, std::string_view b);

}  // namespace toravell
