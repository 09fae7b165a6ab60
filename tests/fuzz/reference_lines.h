// The line rule written out the slow, obvious way, for the fuzzers to hold the
// real splitter against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/lines.h"

namespace toravell::fuzz {

// A line runs up to the first CR, LF or NUL; after it one CR, then one LF, is
// skipped; a NUL ends the text; nothing after a final line end is a line; a
// line longer than kLongestLine is an empty one.
inline std::vector<std::string> referenceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') ++i;
        // Longer than any name: handed over empty.
        lines.emplace_back(i - start > kLongestLine ? std::string_view() : text.substr(start, i - start));
        if (i < text.size() && text[i] == '\0') break;
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

}  // namespace toravell::fuzz
