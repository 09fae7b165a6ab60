// zlib blocks with any bytes and any stated size: inflateZlibBlock succeeds
// exactly when zlib's own one-call inflate finds one whole stream, using all
// the bytes, of exactly that size, and then gives the same bytes.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "package_files/zlib_block.h"

using namespace toravell;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // The first three bytes state the size, up to 256 kB: two blocks' worth.
    const std::size_t stated = (data[0] | (data[1] << 8) | (data[2] << 16)) % (256 * 1024 + 1);
    const std::span<const std::uint8_t> stream(data + 3, size - 3);

    std::vector<std::uint8_t> out(stated);
    const BlockResult r = inflateZlibBlock(stream, out);
    check(r.ok == (r.reason == nullptr));
    check(!r.ok || r.size == stated);

    std::vector<std::uint8_t> reference(stated + 1);
    uLongf produced = reference.size();
    uLong consumed = stream.size();
    const int status = uncompress2(reference.data(), &produced, stream.empty() ? reinterpret_cast<const Bytef*>("") : stream.data(),
                                   &consumed);
    const bool referenceOk = status == Z_OK && produced == stated && consumed == stream.size();
    check(r.ok == referenceOk);
    if (r.ok) check(stated == 0 || std::memcmp(out.data(), reference.data(), stated) == 0);
    return 0;
}
