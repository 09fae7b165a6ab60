// LZO1X streams with any bytes and any output room, decoded by ours and by
// Debian's liblzo2 (lzo1x_decompress_safe, linked into this fuzzer alone):
// both succeed or both fail, and on success they give the same bytes.
#include <lzo/lzo1x.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "package_files/lzo1x.h"

using namespace toravell;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = lzo_init() == LZO_E_OK;
    check(ready);
    if (size < 2) return 0;
    const std::size_t room = data[0] | (data[1] << 8);  // the first two bytes: the output's size
    const std::span<const std::uint8_t> stream(data + 2, size - 2);

    std::vector<std::uint8_t> ours(room);
    const BlockResult r = decompressLzo1x(stream, ours);
    check(r.size <= room);

    // liblzo2 reads a copy: its input pointer may not be null even for nothing.
    std::vector<std::uint8_t> input(stream.begin(), stream.end());
    input.push_back(0);
    std::vector<std::uint8_t> theirs(room + 1);
    lzo_uint produced = room;
    const int status = lzo1x_decompress_safe(input.data(), stream.size(), theirs.data(), &produced, nullptr);
    check(r.ok == (status == LZO_E_OK));
    if (r.ok) {
        check(produced == r.size);
        check(std::equal(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(r.size), theirs.begin()));
    }
    return 0;
}
