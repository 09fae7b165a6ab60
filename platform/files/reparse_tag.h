// Windows' rule for which reparse points are links, kept portable so that the
// tests of both systems check it.
#pragma once

#include <cstdint>

namespace toravell {

// Whether a Windows reparse tag stands for another name (a link), as
// IsReparseTagNameSurrogate tells; portable, for the tests of both systems.
constexpr bool isLinkReparseTag(std::uint32_t tag) { return (tag & 0x20000000u) != 0; }

}  // namespace toravell
