// What decompressing one block of a package gave: how many bytes it wrote, or
// why it stopped. Standard library only.
#pragma once

#include <cstddef>

namespace toravell {

struct BlockResult {
    bool ok = false;
    std::size_t size = 0;          // bytes written to the output
    const char* reason = nullptr;  // a fixed English text when !ok

    static BlockResult success(std::size_t written) { return {true, written, nullptr}; }
    static BlockResult failure(const char* why, std::size_t written = 0) { return {false, written, why}; }
};

}  // namespace toravell
