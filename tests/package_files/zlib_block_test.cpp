// One zlib block inflates to exactly the size its package states, or is refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package_files/zlib_block.h"

namespace toravell {
namespace {

// compressBound gives the worst-case size, and compress then puts the real length into size, so
// the resize cuts the unused tail off; left on, it would count as bytes after the stream.
std::string deflated(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

TEST(PackageZlibBlock, InflatesToExactlyTheStatedSize) {
    std::string big;
    // The numbers hop about (0, 919, 838, ...), and the loop may run past 131072, the default
    // blockSize of a PackageSpec, hence the resize.
    for (int i = 0; big.size() < 131072; ++i) big += "name " + std::to_string(i * 7919 % 1000) + ";";
    big.resize(131072);
    const std::string text = "CTF-Coret needs CoretTextures and CoretMeshes";
    const std::string packed = deflated(text);
    std::string damaged = packed;
    // A zlib stream ends in its Adler-32 checksum, so the data still inflates and just the final
    // comparison can fail.
    damaged.back() = static_cast<char>(damaged.back() ^ 0x55);  // its checksum

    struct Case {
        const char* name;
        std::string stream;
        std::size_t stated;
        std::string result;  // the bytes, or "!" and the reason
    };
    // Cutting three bytes takes part of the four-byte checksum: the text is complete, yet the
    // stream has not ended. Plain text fails at its first byte, 'C' (0x43), whose low four bits
    // give method 3 where zlib's is 8.
    const Case cases[] = {
        {"the stated size", packed, text.size(), text},
        {"nothing, stated as nothing", deflated(""), 0, ""},
        {"a whole block", deflated(big), big.size(), big},
        {"one byte more than stated", packed, text.size() - 1, "!the zlib block inflates to more bytes than it states"},
        {"one byte fewer than stated", packed, text.size() + 1, "!the zlib block inflates to fewer bytes than it states"},
        {"bytes after the stream", packed + "x", text.size(), "!bytes follow the zlib block's stream"},
        {"the stream's end cut off", packed.substr(0, packed.size() - 3), text.size(), "!the zlib block ends early"},
        {"no bytes", "", 5, "!the zlib block ends early"},
        {"a damaged stream", damaged, text.size(), "!the zlib block is damaged"},
        {"no zlib stream at all", text, text.size(), "!the zlib block is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> out(c.stated);
        const BlockResult r =
            inflateZlibBlock({reinterpret_cast<const std::uint8_t*>(c.stream.data()), c.stream.size()}, out);
        // A refusal becomes "!" and its reason, so one comparison checks both outcomes, and out is
        // not looked at after a refusal.
        EXPECT_EQ(r.ok ? std::string(out.begin(), out.end()) : std::string("!") + r.reason, c.result);
    }
}

}  // namespace
}  // namespace toravell
