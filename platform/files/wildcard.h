// Matching names against the file-search patterns the program uses ("*.uxx").
// Portable: the same rule on every system.
#pragma once

#include <string_view>

namespace toravell {

// Whether `name` matches `pattern`, where "*" stands for any run of characters
// and "?" for one character; ASCII letters match without regard to case.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Equality of two names without regard to ASCII letter case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace toravell
