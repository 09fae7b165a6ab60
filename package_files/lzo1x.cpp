// The stream is a series of instructions. What an opcode below 16 means
// depends on how many literals the instruction before it copied (the
// "state"): none, a long literal run follows; one to three, a two-byte match
// at most 1 kB back; four or more, a three-byte match 2 to 3 kB back. Opcodes
// from 16 up are matches whose low two bits (or those of their distance) say
// how many literals, zero to three, follow them.
#include "package_files/lzo1x.h"

#include <cstddef>
#include <cstdint>

namespace toravell {
namespace {

constexpr const char* kInputEnds = "the LZO stream ends before its end marker";
constexpr const char* kOutputFull = "the LZO stream decodes to more bytes than its block holds";
constexpr const char* kBeforeStart = "an LZO match reaches back before the start of its block";
constexpr const char* kTrailing = "bytes follow the LZO stream's end marker";

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) : in_(in), out_(out) {}

    BlockResult run() {
        if (in_.empty()) return fail(kInputEnds);
        // The first byte may be a literal run of its own, 1 to 238 bytes,
        // since there is nothing yet to match.
        std::size_t state = 0;
        if (in_[0] > 17) {
            ++ip_;
            const std::size_t count = in_[0] - 17u;
            if (!literals(count)) return fail(error_);
            state = count < 4 ? count : 4;
        }
        for (;;) {
            std::uint8_t op = 0;
            if (!next(op)) return fail(kInputEnds);
            std::size_t length = 0;
            std::size_t distance = 0;
            std::size_t following = 0;  // literals after the match
            if (op < 16) {
                if (state == 0) {
                    if (!extendedLength(op & 15u, 15, length) || !literals(length + 3)) return fail(error_);
                    state = 4;
                    continue;
                }
                std::uint8_t high = 0;
                if (!next(high)) return fail(kInputEnds);
                const std::size_t low = (op >> 2) & 3u;
                if (state == 4) {
                    length = 3;
                    distance = (std::size_t{high} << 2) + low + 2049;
                } else {
                    length = 2;
                    distance = (std::size_t{high} << 2) + low + 1;
                }
                following = op & 3u;
            } else if (op < 32) {
                std::uint16_t word = 0;
                if (!extendedLength(op & 7u, 7, length) || !nextWord(word)) return fail(error_);
                length += 2;
                distance = 16384 + (std::size_t{op & 8u} << 11) + (word >> 2);
                if (distance == 16384) return ip_ == in_.size() ? BlockResult::success(op_) : fail(kTrailing);
                following = word & 3u;
            } else if (op < 64) {
                std::uint16_t word = 0;
                if (!extendedLength(op & 31u, 31, length) || !nextWord(word)) return fail(error_);
                length += 2;
                distance = (word >> 2) + std::size_t{1};
                following = word & 3u;
            } else {
                std::uint8_t high = 0;
                if (!next(high)) return fail(kInputEnds);
                length = (op >> 5) + std::size_t{1};
                distance = (std::size_t{high} << 3) + ((op >> 2) & 7u) + 1;
                following = op & 3u;
            }
            if (!match(distance, length) || !literals(following)) return fail(error_);
            state = following;
        }
    }

private:
    BlockResult fail(const char* why) const { return BlockResult::failure(why, op_); }

    bool next(std::uint8_t& byte) {
        if (ip_ >= in_.size()) return false;
        byte = in_[ip_++];
        return true;
    }

    bool nextWord(std::uint16_t& word) {
        if (in_.size() - ip_ < 2) return error(kInputEnds);
        word = static_cast<std::uint16_t>(in_[ip_] | (in_[ip_ + 1] << 8));
        ip_ += 2;
        return true;
    }

    // A length field of the opcode; zero means it goes on in the bytes that
    // follow: 255 for each zero byte, then the first non-zero byte's value.
    // Not checked against the room left here: the end marker may carry any
    // length. It stops growing long before it could overflow; any copy of
    // such a length fails on the room.
    bool extendedLength(std::size_t field, std::size_t base, std::size_t& length) {
        if (field != 0) {
            length = field;
            return true;
        }
        constexpr std::size_t kBeyondAnyBlock = SIZE_MAX / 4;
        length = base;
        for (;;) {
            if (ip_ >= in_.size()) return error(kInputEnds);
            const std::uint8_t byte = in_[ip_++];
            if (length < kBeyondAnyBlock) length += byte != 0 ? byte : 255;
            if (byte != 0) return true;
        }
    }

    bool literals(std::size_t count) {
        if (in_.size() - ip_ < count) return error(kInputEnds);
        if (out_.size() - op_ < count) return error(kOutputFull);
        for (std::size_t i = 0; i < count; ++i) out_[op_ + i] = in_[ip_ + i];
        ip_ += count;
        op_ += count;
        return true;
    }

    // Byte by byte: a match may overlap the bytes it writes (a run).
    bool match(std::size_t distance, std::size_t length) {
        if (distance > op_) return error(kBeforeStart);
        if (out_.size() - op_ < length) return error(kOutputFull);
        for (std::size_t i = 0; i < length; ++i, ++op_) out_[op_] = out_[op_ - distance];
        return true;
    }

    bool error(const char* why) {
        error_ = why;
        return false;
    }

    std::span<const std::uint8_t> in_;
    std::span<std::uint8_t> out_;
    std::size_t ip_ = 0;
    std::size_t op_ = 0;
    const char* error_ = kInputEnds;
};

}  // namespace

BlockResult decompressLzo1x(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    return Decoder(in, out).run();
}

}  // namespace toravell
