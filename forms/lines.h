// The one line splitter for every text file the program reads.
// Headless: includes nothing but the standard library.
#pragma once

#include <string_view>
#include <vector>

namespace toravell {

// Splits text into lines the way the game's and our own files are written:
// a line ends at CR LF, a lone CR or a lone LF; a line end at the very end starts
// no further line; a NUL byte ends the whole text. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace toravell
