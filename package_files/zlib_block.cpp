#include "package_files/zlib_block.h"

#include <limits>

#include <zlib.h>

namespace toravell {

BlockResult inflateZlibBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    // zlib counts in uInt; a package's blocks are far smaller.
    constexpr std::size_t kLargest = std::numeric_limits<uInt>::max();
    if (in.size() > kLargest || out.size() > kLargest) return BlockResult::failure("the zlib block is too large");
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return BlockResult::failure("zlib could not start");
    stream.next_in = const_cast<Bytef*>(in.data());  // zlib's API is not const; it only reads
    stream.avail_in = static_cast<uInt>(in.size());
    // One spare byte beyond the stated size shows a block that inflates to more.
    std::uint8_t spare = 0;
    stream.next_out = out.empty() ? &spare : out.data();  // zlib refuses a null output even for none
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    if (status == Z_BUF_ERROR && stream.avail_out == 0) {
        // Full: either only the stream's end is left, or more bytes would come.
        stream.next_out = &spare;
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) {
            inflateEnd(&stream);
            return BlockResult::failure("the zlib block inflates to more bytes than it states", out.size());
        }
    }
    const std::size_t written = stream.total_out;
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        const char* why = status == Z_MEM_ERROR ? "zlib ran out of memory"
                          : status == Z_BUF_ERROR ? "the zlib block ends early"
                                                  : "the zlib block is damaged";
        return BlockResult::failure(why, written);
    }
    if (written != out.size()) return BlockResult::failure("the zlib block inflates to fewer bytes than it states", written);
    if (left != 0) return BlockResult::failure("bytes follow the zlib block's stream", written);
    return BlockResult::success(written);
}

}  // namespace toravell
