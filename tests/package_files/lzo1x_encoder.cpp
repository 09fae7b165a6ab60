/*
 * Turns bytes into an LZO1X stream in one forward pass. A table keeps the latest position seen for
 * each hash of three bytes; when the bytes there agree, the literals waiting since the last match
 * are written first, then the match. The two share the index of the byte that holds a match's
 * literal count, so they must be written strictly in input order, with the end marker last.
 */
#include "package_files/lzo1x_encoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace toravell::testkit {
namespace {

constexpr std::size_t kFarthest = 49151;  // 16384 + 32767: the farthest match

// Good for one run, since the output accumulates, and the viewed bytes must outlive it.
class Encoder {
public:
    explicit Encoder(std::string_view data) : data_(data) {}

    std::string run() {
        std::vector<std::size_t> last(1 << 14, SIZE_MAX);
        std::size_t literalsFrom = 0;
        std::size_t at = 0;
        while (at + 3 <= data_.size()) {
            const std::size_t slot = hash(at);
            const std::size_t candidate = last[slot];
            last[slot] = at;
            std::size_t length = 0;
            // Different bytes can share a slot, so they are compared here. A match may run past
            // `at` and overlap itself: 1000 equal bytes become one literal and a match of 999 at
            // distance 1.
            if (candidate != SIZE_MAX && at - candidate <= kFarthest)
                while (at + length < data_.size() && data_[candidate + length] == data_[at + length]) ++length;
            if (length < 3) {
                ++at;
                continue;
            }
            literals(literalsFrom, at);
            match(at - candidate, length);
            at += length;
            literalsFrom = at;
        }
        literals(literalsFrom, data_.size());
        out_ += "\x11";  // the end marker: a far match at distance 16384
        out_.append(2, '\0');
        return out_;
    }

private:
    std::size_t hash(std::size_t at) const {
        const std::uint32_t v = static_cast<std::uint8_t>(data_[at]) | (static_cast<std::uint8_t>(data_[at + 1]) << 8) |
                                (static_cast<std::uint8_t>(data_[at + 2]) << 16);
        return (v * 2654435761u) >> 18;
    }

    void byte(std::size_t b) { out_ += static_cast<char>(b); }

    // A length too long for its opcode's field: zero bytes worth 255 each,
    // then the rest, which is never zero.
    void extension(std::size_t rest) {
        for (; rest > 255; rest -= 255) byte(0);
        byte(rest);
    }

    void literals(std::size_t from, std::size_t to) {
        const std::size_t count = to - from;
        if (count == 0) return;
        if (out_.empty() && count <= 238) {
            byte(17 + count);  // the first byte's own literal run
        } else if (count <= 3 && lastMatchState_ != SIZE_MAX) {
            out_[lastMatchState_] = static_cast<char>(out_[lastMatchState_] | count);
        } else if (count <= 18) {
            // Holds 4 to 18, as 1 to 15. Shorter runs never get here: without a match before them
            // they open the stream, and the first byte takes them.
            byte(count - 3);
        } else {
            byte(0);
            extension(count - 18);
        }
        out_.append(data_.substr(from, count));
        lastMatchState_ = SIZE_MAX;
    }

    // Where the match's literal count goes is remembered, for literals after it.
    void match(std::size_t distance, std::size_t length) {
        if (length <= 8 && distance <= 2048) {
            byte(((length - 1) << 5) | (((distance - 1) & 7) << 2));
            lastMatchState_ = out_.size() - 1;
            byte((distance - 1) >> 3);
            return;
        }
        std::size_t code = 0;
        if (distance <= 16384) {
            code = 32;
            if (length - 2 <= 31) {
                byte(code | (length - 2));
            } else {
                byte(code);
                extension(length - 2 - 31);
            }
            distance -= 1;
        } else {
            // Leaves 1 to 32767, whose top bit goes into the opcode: 40000 leaves 23616, so bit 3
            // is set and 7232 stays for the two distance bytes.
            distance -= 16384;
            code = 16 | ((distance >> 14) << 3);
            if (length - 2 <= 7) {
                byte(code | (length - 2));
            } else {
                byte(code);
                extension(length - 2 - 7);
            }
            distance &= 0x3FFF;
        }
        // Taken before the push, so it is the index of the byte written next.
        lastMatchState_ = out_.size();
        byte((distance & 0x3F) << 2);
        byte(distance >> 6);
    }

    std::string_view data_;
    std::string out_;
    std::size_t lastMatchState_ = SIZE_MAX;  // the byte whose low two bits count the next literals
};

}  // namespace

std::string compressLzo1x(std::string_view data) { return Encoder(data).run(); }

}  // namespace toravell::testkit
