// An LZO1X decompressor for the game's LZO-compressed package blocks, written
// from the stream format's public description. Every read and write is
// checked against the bounds of the two buffers; a malformed stream gives a
// reason, never a read or write outside them. Standard library only.
#pragma once

#include <cstdint>
#include <span>

#include "package_files/block_result.h"

namespace toravell {

// Decompresses one whole LZO1X stream from `in` into `out`. Succeeds only when
// the stream ends with its end marker exactly at the end of `in` and what it
// decodes fits in `out`; `size` is then the bytes written (which may be fewer
// than out.size(): the caller decides whether that is enough).
BlockResult decompressLzo1x(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace toravell
