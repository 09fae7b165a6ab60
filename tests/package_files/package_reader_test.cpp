// Reading a package's summary, names and imports: every summary layout the
// game and its neighbours use, stored or in zlib or LZO chunks; and a clear
// reason, not a crash or a read past the header, for every kind of lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "package_files/package_reader.h"
#include "package_files/package_writer.h"
#include "working_folder.h"

namespace toravell {
namespace {

using testkit::Compression;
using testkit::packageNeeding;
using testkit::putInt32;
using testkit::writePackage;
using Strings = std::vector<std::string>;

// The source's bytes, noting the farthest byte the reader asked for.
class WatchedSource : public ByteSource {
public:
    // A pointer into the string is handed on, so the string has to outlive the source, as it does
    // in readBytes.
    explicit WatchedSource(const std::string& bytes)
        : memory_({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}) {}
    std::uint64_t size() const override { return memory_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
        // A failed check marks whichever test is running as failed and the read still goes on to
        // memory_. It has to be EXPECT: gtest's ASSERT macros return without a value, which a bool
        // function does not allow.
        EXPECT_LE(offset + into.size(), memory_.size()) << "a read past the end";
        // This is the end of the range, one past its last byte, so a reader that reads exactly a
        // header of N bytes leaves N here. It is noted whether or not the read then succeeds.
        farthest = std::max<std::uint64_t>(farthest, offset + into.size());
        return memory_.readAt(offset, into);
    }
    std::uint64_t farthest = 0;

private:
    MemorySource memory_;
};

// Going through WatchedSource gives each caller the check on reads past the end without asking for
// it.
PackageContents readBytes(const std::string& bytes) {
    WatchedSource source(bytes);
    return readPackage(source);
}

// Success and failure become one string, so a table can list cases that must be read beside cases
// that must be refused.
std::string outcome(const PackageContents& c) { return c.ok ? "read" : c.reason; }

class PackageReader : public testkit::WorkingFolder {};

// The versions lie on both sides of the points where writePackage adds fields (516, 584, 623 and
// 767): 491 and 512 have none of them, 584 and 623 sit exactly on a boundary, and 868 has them
// all. Add a version here when the writer gains another boundary.
TEST_F(PackageReader, ReadsEverySummaryLayoutStoredOrCompressed) {
    const Strings needs{"DM-Deck_Textures", "SharedMeshes", "Music"};
    struct Layout {
        const char* name;
        Compression compression;
        std::size_t chunkSize, blockSize;
    };
    // Small chunks and blocks put the tables across several of each.
    const Layout layouts[] = {
        {"stored", Compression::None, 0, 0},
        {"zlib", Compression::Zlib, 1 << 17, 1 << 17},
        {"LZO", Compression::Lzo, 1 << 17, 1 << 17},
        {"zlib, small chunks", Compression::Zlib, 100, 32},
        {"LZO, small chunks", Compression::Lzo, 100, 32},
    };
    for (const int version : {491, 512, 584, 623, 868}) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::to_string(version) + ", " + layout.name);
            testkit::PackageSpec spec = packageNeeding(needs);
            spec.fileVersion = version;
            spec.licenseeVersion = 32;
            spec.compression = layout.compression;
            // A chunk size of 0 keeps the sizes a PackageSpec starts with. In the small layouts a
            // full chunk of 100 bytes splits into blocks of 32, 32, 32 and 4, so a short last
            // block is covered as well.
            if (layout.chunkSize) {
                spec.chunkSize = layout.chunkSize;
                spec.blockSize = layout.blockSize;
            }
            const testkit::WrittenPackage written = writePackage(spec);
            write("DM-Deck.ut3", written.bytes);
            // This goes through a file on disk, unlike the tests that use readBytes, so opening
            // and reading by path is covered for each layout too.
            const PackageContents c = readPackageFile(absolute("DM-Deck.ut3"));
            ASSERT_TRUE(c.ok) << c.reason;
            EXPECT_EQ(c.summary.fileVersion, version);
            EXPECT_EQ(c.summary.licenseeVersion, 32);
            // The header size counts uncompressed bytes, so the same formula holds for stored and
            // compressed packages.
            EXPECT_EQ(c.summary.headerSize, static_cast<std::int32_t>(written.headerSize));
            EXPECT_TRUE(c.containsMap());
            EXPECT_FALSE(c.containsScript());
            EXPECT_EQ((c.summary.flags & kPackageStoredCompressed) != 0, layout.compression != Compression::None);
            EXPECT_EQ(c.summary.generations.size(), 1u);
            EXPECT_EQ(c.imports.size(), spec.imports.size());
            // packageNeeding ends with the StaticMesh of the last package, here "Music" with
            // "_Rock" added. A wrong last import would point to a table read at the wrong place or
            // with the wrong entry size.
            EXPECT_EQ(c.imports.back().objectName, "Music_Rock");
            EXPECT_EQ(c.imports.back().className, "StaticMesh");
            // The needs come in import order, without the class import "Engine" and the "Meshes"
            // groups that packageNeeding mixes in.
            EXPECT_EQ(c.needs, needs);
        }
    }
}

// An outer of 0 means top level and -1 means inside import 0, which is why "Group" is not a need.
// The class name is matched without regard to case, since "package" still makes "Other" a need,
// and of two spellings the first one is kept.
TEST_F(PackageReader, SpellsNamesAsTheEngineDoes) {
    struct Case {
        const char* name;
        std::vector<testkit::ImportSpec> imports;
        bool wideNames;
        Strings needs;
    };
    const Case cases[] = {
        {"an instance number n is the name and _(n-1)",
         {{"Core", "Package", 0, "Pack", 3}, {"Core", "Package", 0, "Pack", 1}, {"Core", "Package", 0, "Pack", 0}},
         false,
         {"Pack_2", "Pack_0", "Pack"}},
        {"names stored as UTF-16 come out as UTF-8", {{"Core", "Package", 0, "Café_Textures"}}, true, {"Café_Textures"}},
        {"the same package in another case is needed once",
         {{"Core", "Package", 0, "Shared"}, {"Core", "Package", 0, "SHARED"}, {"Core", "package", 0, "Other"}},
         false,
         {"Shared", "Other"}},
        {"only top-level packages are needs",
         {{"Core", "Package", 0, "Top"}, {"Core", "Package", -1, "Group"}, {"Core", "Class", 0, "AClass"},
          {"Engine", "Texture2D", 0, "Loose"}},
         false,
         {"Top"}},
        {"no imports, no needs", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::PackageSpec spec;
        spec.imports = c.imports;
        spec.wideNames = c.wideNames;
        // The name and import tables are the same bytes either way, so the needs must not depend
        // on how they were stored.
        for (const Compression compression : {Compression::None, Compression::Lzo}) {
            spec.compression = compression;
            const PackageContents contents = readBytes(writePackage(spec).bytes);
            ASSERT_TRUE(contents.ok) << contents.reason;
            EXPECT_EQ(contents.needs, c.needs);
        }
    }
}

TEST_F(PackageReader, RefusesOtherVersionsAndOtherFiles) {
    const auto withVersion = [](int version) {
        testkit::PackageSpec spec = packageNeeding({"A"});
        spec.fileVersion = version;
        return writePackage(spec).bytes;
    };
    // Only the four bytes of the tag are turned round; the fields after it stay little-endian. The
    // reader must therefore decide from the tag alone, before it looks at the version.
    std::string bigEndian = withVersion(512);
    std::reverse(bigEndian.begin(), bigEndian.begin() + 4);
    struct Case {
        const char* name;
        std::string bytes;
        std::string outcome;
    };
    const Case cases[] = {
        {"the oldest known", withVersion(490), "read"},
        {"the newest known", withVersion(900), "read"},
        {"one older", withVersion(489), "the package's file version 489 is not one this reader knows (490 to 900)"},
        {"one newer", withVersion(901), "the package's file version 901 is not one this reader knows (490 to 900)"},
        {"an early engine's", withVersion(128), "the package's file version 128 is not one this reader knows (490 to 900)"},
        {"a console's", bigEndian, "the package is stored big-endian, for a console"},
        {"no package", std::string(64, 'x'), "the file is not a package: it does not start with the package tag"},
        {"empty", "", "the file is too short to be a package"},
        {"only the tag", withVersion(512).substr(0, 6), "the file ends inside its summary"},
    };
    // The limits are inclusive: 490 and 900 are read, 489 and 901 refused. Six bytes hold the tag
    // and half of the version field, so that case gets past the tag and fails in the summary.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole reason is compared here, so a change of wording in the reader has to be made
        // in the table too.
        EXPECT_EQ(outcome(readBytes(c.bytes)), c.outcome);
    }
}

TEST_F(PackageReader, RefusesATruncatedFile) {
    // One spec is written twice, changing only the compression, so both packages hold the same
    // tables.
    testkit::PackageSpec stored = packageNeeding({"A", "B"});
    const testkit::WrittenPackage plain = writePackage(stored);
    stored.compression = Compression::Zlib;
    const testkit::WrittenPackage zlib = writePackage(stored);
    struct Case {
        const char* name;
        std::string bytes;
        std::string outcome;  // the start of the reason
    };
    const Case cases[] = {
        {"inside the summary", plain.bytes.substr(0, 30), "the file ends inside its summary"},
        {"inside the name table", plain.bytes.substr(0, plain.nameCountAt + 100), "the header ("},
        {"one byte short of the header", plain.bytes.substr(0, plain.headerSize - 1), "the header ("},
        {"right after the header", plain.bytes.substr(0, plain.headerSize), "read"},
        {"inside the export data", plain.bytes.substr(0, plain.headerSize + 100), "read"},
        {"inside its first chunk", zlib.bytes.substr(0, zlib.chunkAt[0] + 20), "chunk 0 ("},
    };
    // A cut after the header is harmless, since the reader needs nothing from the export data. In
    // the zlib package the cut falls 20 bytes into the first chunk: past its 16-byte header but
    // inside the first block's pair of sizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("DM-Cut.ut3", c.bytes);
        const std::string got = outcome(readPackageFile(absolute("DM-Cut.ut3")));
        // Only the start is compared, because the reasons go on with numbers that depend on the
        // package's size; the full text is printed on failure.
        EXPECT_EQ(got.substr(0, c.outcome.size()), c.outcome) << got;
    }
    EXPECT_EQ(outcome(readPackageFile(absolute("DM-None.ut3"))), "the file cannot be opened");
    makeFolder("DM-Folder.ut3");
    EXPECT_EQ(outcome(readPackageFile(absolute("DM-Folder.ut3"))), "the file cannot be opened");
}

// Each lie is made in the written bytes at the field it concerns.
TEST_F(PackageReader, RefusesLyingHeaders) {
    testkit::PackageSpec spec = packageNeeding({"A", "B"});
    const testkit::WrittenPackage plain = writePackage(spec);
    spec.compression = Compression::Zlib;
    const testkit::WrittenPackage zlib = writePackage(spec);
    spec.compression = Compression::Lzo;
    const testkit::WrittenPackage lzo = writePackage(spec);
    // Header sizes are bent relative to the true one. Two needed packages make 7 imports of 28
    // bytes, 196 in all, so a header 10 bytes smaller leaves 186 and the count of 7 no longer
    // fits.
    const auto header = static_cast<std::int32_t>(plain.headerSize);
    // The name table starts with the length of its first string, so this is where a false length
    // goes; a negative one announces UTF-16. Reading the offset out of the bytes works because
    // plain is stored uncompressed.
    const std::size_t firstName = static_cast<std::size_t>(testkit::getInt32(plain.bytes, plain.nameOffsetAt));

    using Lie = std::function<void(std::string&, const testkit::WrittenPackage&)>;
    // The position is given as a member of WrittenPackage and looked up when the lie is told, so
    // one helper serves packages whose fields lie at different places.
    const auto field = [](std::size_t testkit::WrittenPackage::*at, std::int32_t value) -> Lie {
        return [=](std::string& b, const testkit::WrittenPackage& w) { putInt32(b, w.*at, value); };
    };
    // For positions without a member of their own. Byte 8 is the header size, after the tag and
    // the version field, and byte 24 of an import is its instance number, the last of seven 4-byte
    // fields.
    const auto at = [](std::size_t where, std::int32_t value) -> Lie {
        return [=](std::string& b, const testkit::WrittenPackage&) { putInt32(b, where, value); };
    };
    // A chunk's block made to state one byte more or fewer than it holds,
    // with the chunk's header and the chunk table agreeing with it.
    const auto blockSize = [](std::int32_t change) -> Lie {
        // The three places are the uncompressed sizes in the chunk table, in the chunk's header
        // and in its first block's pair. Changing all three together keeps the sums right, so the
        // lie comes out only when the block is decompressed.
        return [=](std::string& b, const testkit::WrittenPackage& w) {
            for (const std::size_t where : {w.chunkEntryAt[0] + 4, w.chunkAt[0] + 12, w.chunkAt[0] + 20})
                putInt32(b, where, testkit::getInt32(b, where) + change);
        };
    };
    struct Case {
        const char* name;
        // A reference, so the packages must be declared before the table and outlive it.
        const testkit::WrittenPackage& package;
        Lie lie;
        std::string reason;  // its start
    };
    const Case cases[] = {
        {"names past the header", plain, field(&testkit::WrittenPackage::nameOffsetAt, header), "the name table (at "},
        {"names before the file", plain, field(&testkit::WrittenPackage::nameOffsetAt, -4), "the name table (at -4)"},
        {"a huge name count", plain, field(&testkit::WrittenPackage::nameCountAt, 0x7FFFFFFF),
         "the name count (2147483647) is more than the header can hold"},
        {"a negative name count", plain, field(&testkit::WrittenPackage::nameCountAt, -1), "the name count (-1) is negative"},
        {"a huge import count", plain, field(&testkit::WrittenPackage::importCountAt, 1 << 28),
         "the import count (268435456) is more than"},
        {"imports past the header", plain, field(&testkit::WrittenPackage::importOffsetAt, header), "the import table (at "},
        {"a header past the file's end", plain, at(8, header + 5000), "the header ("},
        {"a header smaller than the summary", plain, at(8, 40), "the summary runs past the end of the header (40 bytes)"},
        {"a header that ends inside the imports", plain, at(8, header - 10),
         "the import count (7) is more than the header can hold"},
        {"a header that ends inside the names", plain, at(8, static_cast<std::int32_t>(plain.importTableAt) - 5),
         "the name table runs past the end of the header"},
        {"a negative header size", plain, at(8, -1), "the package states a header size of -1"},
        {"a name of absurd length", plain, at(firstName, 100000), "the name table holds a string of 100000 characters"},
        {"a UTF-16 name of absurd length", plain, at(firstName, -100000),
         "the name table holds a string of 100000 characters"},
        {"an import naming no name", plain, at(plain.importTableAt, 999), "import 0 names entry 999, outside the name table"},
        {"a negative instance number", plain, at(plain.importTableAt + 24, -2), "import 0 has a negative instance number"},
        {"a huge generation count", plain, field(&testkit::WrittenPackage::generationCountAt, 1 << 30),
         "the package states more generations"},
        {"a huge chunk count", zlib, field(&testkit::WrittenPackage::chunkCountAt, 1 << 30), "the package states more chunks"},
        {"an unknown compression", zlib, field(&testkit::WrittenPackage::compressionAt, 4),
         "the package is compressed with method 4"},
        {"a chunk past the file's end", zlib, [](std::string& b, const testkit::WrittenPackage& w) {
             putInt32(b, w.chunkEntryAt[0] + 8, static_cast<std::int32_t>(b.size()));
         }, "chunk 0 ("},
        {"a chunk without its tag", lzo, [](std::string& b, const testkit::WrittenPackage& w) { putInt32(b, w.chunkAt[0], 0); },
         "chunk 0 does not start with the chunk tag"},
        {"a chunk table and chunk header at odds", lzo, [](std::string& b, const testkit::WrittenPackage& w) {
             putInt32(b, w.chunkEntryAt[0] + 4, testkit::getInt32(b, w.chunkEntryAt[0] + 4) - 1);
         }, "chunk 0 holds "},
        {"a block's sizes not adding up", zlib, [](std::string& b, const testkit::WrittenPackage& w) {
             // This is the first block's compressed size, which then disagrees with the compressed
             // total at byte 8 of the chunk.
             putInt32(b, w.chunkAt[0] + 16, testkit::getInt32(b, w.chunkAt[0] + 16) + 1);
         }, "chunk 0's blocks do not add up"},
        {"a zlib block stating a byte too few", zlib, blockSize(-1), "chunk 0, block 0: the zlib block inflates to more bytes"},
        {"a zlib block stating a byte too many", zlib, blockSize(1), "chunk 0, block 0: the zlib block inflates to fewer bytes"},
        {"an LZO block stating a byte too few", lzo, blockSize(-1), "chunk 0, block 0: the LZO stream decodes to more bytes"},
        {"an LZO block stating a byte too many", lzo, blockSize(1), "chunk 0, block 0: the LZO block decodes to fewer bytes"},
        {"a chunk of 100 MB", lzo, [](std::string& b, const testkit::WrittenPackage& w) {
             const std::int32_t huge = 100 << 20;
             // All three uncompressed sizes say 104857600, so no mismatch between them can be
             // reported before the memory allowance is.
             for (const std::size_t where : {w.chunkEntryAt[0] + 4, w.chunkAt[0] + 12, w.chunkAt[0] + 20}) putInt32(b, where, huge);
             putInt32(b, w.chunkAt[0] + 4, huge);  // one block
         }, "reading the package would take more than its 64 MB allowance of memory"},
        {"tables where no chunk is", zlib, [](std::string& b, const testkit::WrittenPackage& w) {
             // The header is stretched to 1048576 bytes and the import table moved to 1047576. The
             // 196 bytes of imports fit inside that header, so what remains to refuse is that no
             // chunk covers the place.
             putInt32(b, 8, 1 << 20);
             putInt32(b, w.importOffsetAt, (1 << 20) - 1000);
         }, "the import table lies where no chunk holds the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the written packages, so each lie is told in a copy.
        std::string bytes = c.package.bytes;
        c.lie(bytes, c.package);
        const std::string got = outcome(readBytes(bytes));
        EXPECT_EQ(got.substr(0, c.reason.size()), c.reason) << got;
    }
}

TEST_F(PackageReader, ReadsOnlyTheHeaderOrTheChunksThatHoldIt) {
    testkit::PackageSpec spec = packageNeeding({"A", "B"});
    // A megabyte of export data makes any read beyond the tables show up in farthest.
    spec.bodySize = 1 << 20;
    const testkit::WrittenPackage plain = writePackage(spec);
    WatchedSource stored(plain.bytes);
    ASSERT_TRUE(readPackage(stored).ok);
    EXPECT_EQ(stored.farthest, plain.headerSize);

    spec.compression = Compression::Lzo;
    // The body alone fills 256 chunks of 4096 bytes, which the check below relies on when it asks
    // for more than 200.
    spec.chunkSize = 4096;
    const testkit::WrittenPackage chunked = writePackage(spec);
    ASSERT_GT(chunked.chunkAt.size(), 200u);
    WatchedSource compressed(chunked.bytes);
    ASSERT_TRUE(readPackage(compressed).ok);
    // The second chunk's position in the file is where the first one ends, so reading the summary
    // and chunk 0 stays within this limit and touching chunk 1 would exceed it.
    EXPECT_LE(compressed.farthest, chunked.chunkAt[1]);  // the tables fit in the first chunk
}

}  // namespace
}  // namespace toravell
