// Inflating one zlib-compressed block of a package into a buffer of the size
// the package states for it. Standard library and zlib only.
#pragma once

#include <cstdint>
#include <span>

#include "package_files/block_result.h"

namespace toravell {

// Succeeds only when `in` is exactly one whole zlib stream that inflates to
// exactly out.size() bytes: a block that says one size and holds another is
// a damaged package, whichever way it errs.
BlockResult inflateZlibBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace toravell
