// The LZO1X decompressor: streams of every instruction kind decode to their
// bytes, and malformed ones stop with a reason inside the buffers' bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package_files/lzo1x.h"
#include "package_files/lzo1x_encoder.h"

namespace toravell {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Decodes into a buffer of `room` bytes; the decoded text, or "!" and the reason.
std::string decode(const Bytes& stream, std::size_t room) {
    std::vector<std::uint8_t> out(room);
    const BlockResult r = decompressLzo1x(stream, out);
    if (!r.ok) return std::string("!") + r.reason;
    return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(r.size));
}

// Deterministic bytes that do not repeat: literals to the compressor.
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += static_cast<char>(seed >> 23);
    }
    return s;
}

const Bytes kEnd{0x11, 0x00, 0x00};

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A literal run of 19 bytes or more as the stream's first instruction.
Bytes longLiterals(const std::string& s) {
    Bytes run{0x00};
    std::size_t rest = s.size() - 18;
    for (; rest > 255; rest -= 255) run.push_back(0);
    run.push_back(static_cast<std::uint8_t>(rest));
    return run + bytes(s);
}

TEST(PackageLzo1x, DecodesEachInstructionKind) {
    // 2052 literals, then a three-byte match 2049 back: the meaning an opcode
    // below 16 has right after a run of four or more.
    const std::string run = noise(2052, 7);
    const std::string far = noise(40000, 8);
    // Far matches: 16384 + the high bit (opcode bit 3) * 16384 + the 14 bits
    // after the two literal bits: 40000 = 16384 + 16384 + 7232, 20000 = 16384 + 3616.
    const Bytes farHigh = longLiterals(far) + Bytes{16 | 8 | 3, (7232 << 2) & 0xFF, 7232 >> 6} + kEnd;
    const Bytes farLow = longLiterals(far) + Bytes{16 | 3, (3616 << 2) & 0xFF, 3616 >> 6} + kEnd;

    struct Case {
        const char* name;
        Bytes stream;
        std::string decoded;
    };
    const Case cases[] = {
        {"nothing but the end marker", kEnd, ""},
        {"the first byte's short run", Bytes{0x12, 'a'} + kEnd, "a"},
        {"the first byte's run of four", Bytes{0x15, 'a', 'b', 'c', 'd'} + kEnd, "abcd"},
        {"two bytes 2 back after a short run", Bytes{0x13, 'a', 'b', 0x04, 0x00} + kEnd, "abab"},
        {"a near match overlapping itself", Bytes{0x12, 'x', 0xE0, 0x00} + kEnd, "xxxxxxxxx"},
        {"a near match and two literals after it", Bytes{0x12, 'x', 0x42, 0x00, 'y', 'z'} + kEnd, "xxxxyz"},
        {"a literal run after a match", Bytes{0x12, 'x', 0x40, 0x00, 0x01, 'a', 'b', 'c', 'd'} + kEnd, "xxxxabcd"},
        {"a 16 kB match with a long length", Bytes{0x12, 'x', 0x20, 0x02, 0x00, 0x00} + kEnd, std::string(1 + 33 + 2, 'x')},
        {"three bytes 2049 back after a long run", longLiterals(run) + Bytes{0x00, 0x00} + kEnd, run + run.substr(3, 3)},
        {"an end marker with a long length, which counts for nothing", Bytes{0x12, 'a', 0x10, 0x00, 0x05, 0x00, 0x00}, "a"},
        {"a match 40000 back", farHigh, far + far.substr(0, 5)},
        {"a match 20000 back", farLow, far + far.substr(20000, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.stream, c.decoded.size()), c.decoded);
        EXPECT_EQ(decode(c.stream, c.decoded.size() + 5), c.decoded);  // room to spare is no harm
    }
}

TEST(PackageLzo1x, RefusesMalformedStreams) {
    struct Case {
        const char* name;
        Bytes stream;
        std::size_t room;
        std::string reason;
    };
    const std::string cut = "!the LZO stream ends before its end marker";
    const std::string full = "!the LZO stream decodes to more bytes than its block holds";
    const std::string back = "!an LZO match reaches back before the start of its block";
    const Case cases[] = {
        {"no bytes", {}, 10, cut},
        {"no end marker", {0x12, 'a'}, 10, cut},
        {"half an end marker", {0x12, 'a', 0x11, 0x00}, 10, cut},
        {"literals cut short", {0x15, 'a', 'b'}, 10, cut},
        {"a length's extension cut short", {0x00, 0x00, 0x00}, 1000, cut},
        {"a near match before the start", Bytes{0x12, 'a', 0x44, 0x00} + kEnd, 10, back},
        {"a far match into nothing", Bytes{0x11, 0x04, 0x00} + kEnd, 10, back},
        {"two bytes back after nothing", Bytes{0x12, 'a', 0x04, 0x00} + kEnd, 10, back},
        {"literals past the output", Bytes{0x15, 'a', 'b', 'c', 'd'} + kEnd, 3, full},
        {"a match past the output", Bytes{0x12, 'x', 0xE0, 0x00} + kEnd, 5, full},
        {"bytes after the end marker", kEnd + Bytes{0x00}, 10, "!bytes follow the LZO stream's end marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.stream, c.room), c.reason);
    }
}

TEST(PackageLzo1x, DecodesWhatTheTestsCompressorWrites) {
    const std::string text = "DM-Deck: the deck, the rails, the lift; the deck again. ";
    std::string farRepeat = noise(20000, 3);
    farRepeat += farRepeat.substr(0, 300);                 // 20000 back: a far match
    std::string farthest = noise(40000, 4);
    farthest += farthest.substr(0, 40);                    // 40000 back: the far match's high bit
    std::string exact = noise(32768, 5);
    exact += exact.substr(0, 10);                          // 32768 back: high bit, no low bits
    std::string shortGaps;
    for (int i = 0; i < 400; ++i) shortGaps += "abcdefgh" + std::string(1 + i % 5, static_cast<char>('0' + i % 10));
    const std::string inputs[] = {
        "", "a", "abc", text, std::string(300, '\0'), std::string(70000, 'z'), noise(5000, 1), noise(100, 2) + text + text,
        farRepeat, farthest, exact, shortGaps,
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        const std::string packed = testkit::compressLzo1x(input);
        EXPECT_EQ(decode(bytes(packed), input.size()), input);
        if (!input.empty()) {
            EXPECT_EQ(decode(bytes(packed), input.size() - 1), "!the LZO stream decodes to more bytes than its block holds");
        }
    }
}

}  // namespace
}  // namespace toravell
