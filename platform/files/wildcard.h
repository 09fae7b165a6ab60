// Matching names against the file-search patterns the program uses ("*.uxx").
// Portable: the same rule on every system.
#pragma once

#include <string>
#include <string_view>

namespace toravell {

// Whether `name` matches `pattern`, where "*" stands for any run of characters
// and "?" for one character; ASCII letters match without regard to case.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Equality of two names without regard to ASCII letter case: as Windows
// compares file names, for the letters that matter in the game's names.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// The name with its ASCII letters in lower case: the same for two names exactly
// when sameNameIgnoringCase says they are one, for sets and maps of names.
std::string foldedName(std::string_view name);
// The same in place, for a buffer reused across many names.
void foldName(std::string& name);

}  // namespace toravell
