// Our LZO1X decompressor against Debian's liblzo2 as the reference compressor
// (Linux only; liblzo2 never goes into the program): what liblzo2's fast and
// best compressors write, ours decodes, and what the tests' compressor writes,
// liblzo2 decodes.
#include <gtest/gtest.h>

#include <lzo/lzo1x.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package_files/lzo1x.h"
#include "package_files/lzo1x_encoder.h"

namespace toravell {
namespace {

// The same seed gives the same text on every run, so a failure can be repeated. The alphabet must
// not be zero; with 250 the sums pass 255 and the cast wraps them, 346 becoming 90, so the bytes
// are not just letters.
std::string sample(std::size_t size, std::uint32_t seed, unsigned alphabet) {
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Words from a small alphabet repeat at every distance and length.
        s += static_cast<char>('a' + (seed >> 16) % alphabet);
    }
    return s;
}

using Compressor = int (*)(const lzo_bytep, lzo_uint, lzo_bytep, lzo_uintp, lzo_voidp);

// The compressors are not told how to stop at the buffer's end, so it has room for data that
// grows: 1000 bytes get 1000 + 62 + 64 + 3 = 1129, and empty input still gets 67 for the end
// marker.
std::string referenceCompress(const std::string& data, Compressor compress, std::size_t workMemory) {
    std::vector<unsigned char> work(workMemory);
    std::string out(data.size() + data.size() / 16 + 64 + 3, '\0');
    lzo_uint size = out.size();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a string.
    EXPECT_EQ(compress(reinterpret_cast<const lzo_bytep>(data.data()), data.size(), reinterpret_cast<lzo_bytep>(out.data()),
                       &size, work.data()),
              LZO_E_OK);
    out.resize(size);
    return out;
}

// Built once and shared by both tests. The sizes all differ, so the size in a trace is enough to
// tell which input failed.
const std::vector<std::string>& inputs() {
    static const std::vector<std::string> all = {
        "", "a", std::string(1000, 'q'), sample(300, 1, 2), sample(5000, 2, 4), sample(70000, 3, 3), sample(131072, 4, 20),
        sample(60000, 5, 250),
    };
    return all;
}

TEST(PackageLzo1xReference, DecodesWhatLiblzo2Writes) {
    // The library must be initialised before its other calls, so a failure here ends the test.
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    struct Kind {
        const char* name;
        Compressor compress;
        std::size_t work;
    };
    const Kind kinds[] = {{"lzo1x_1", lzo1x_1_compress, LZO1X_1_MEM_COMPRESS},
                          {"lzo1x_999", lzo1x_999_compress, LZO1X_999_MEM_COMPRESS}};
    for (const Kind& kind : kinds) {
        for (const std::string& input : inputs()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(input.size()) + " bytes");
            const std::string packed = referenceCompress(input, kind.compress, kind.work);
            // Exactly the input's size, so a decoder that needs spare room fails.
            std::vector<std::uint8_t> out(input.size());
            const BlockResult r =
                decompressLzo1x({reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()}, out);
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(std::string(out.begin(), out.end()), input);
        }
    }
}

TEST(PackageLzo1xReference, Liblzo2DecodesWhatTheTestsCompressorWrites) {
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    for (const std::string& input : inputs()) {
        SCOPED_TRACE(input.size());
        const std::string packed = testkit::compressLzo1x(input);
        std::string out(input.size(), '\0');
        // The capacity going in, which the safe decompressor keeps within, and the decoded length
        // coming out.
        lzo_uint size = out.size();
        EXPECT_EQ(lzo1x_decompress_safe(reinterpret_cast<const lzo_bytep>(packed.data()), packed.size(),
                                        reinterpret_cast<lzo_bytep>(out.data()), &size, nullptr),
                  LZO_E_OK);
        EXPECT_EQ(out, input);
    }
}

}  // namespace
}  // namespace toravell
