/*
 * Writes text straight to the standard output or error descriptor, and returns the arguments
 * without the program name.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace toravell {

const char* const kLineEnd = "\n";
const bool kWindowsQuoting = false;

bool writeText(Stream stream, std::string_view text) {
    const int fd = stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take 3 of 10 bytes; the loop then sends the other 7.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::vector<std::string> programArguments(int argc, char** argv) {
    // With argc 0, argv + 1 would lie past the range's end.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace toravell
