// arc4random for the static archives linked into the Linux program, over
// getrandom: glibc has arc4random only from 2.36 on, getrandom from 2.25.
// Linked into the program itself (not a library), so the linker takes these
// before the C library's and the program asks no newer glibc than it needs.
#include <errno.h>
#include <stdlib.h>  // glibc's own declarations, when it has them: the same signatures
#include <sys/random.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

extern "C" {

void arc4random_buf(void* buffer, std::size_t size) noexcept {
    auto* at = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::getrandom(at, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // No randomness at all: stop, as glibc's own arc4random does,
            // rather than hand out predictable numbers.
            abort();
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::uint32_t arc4random() noexcept {
    std::uint32_t value;
    arc4random_buf(&value, sizeof value);
    return value;
}

}  // extern "C"
