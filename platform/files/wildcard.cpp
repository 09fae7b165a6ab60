/*
 * Names are compared byte by byte through one ASCII-only case fold, so equality, folded keys and
 * patterns agree on which letters match.
 */
#include "platform/files/wildcard.h"

namespace toravell {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void foldName(std::string& name) {
    for (char& c : name) c = lower(c);
}

std::string foldedName(std::string_view name) {
    std::string folded(name);
    foldName(folded);
    return folded;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // Greedy matching with one backtrack point: the last "*" seen.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        // Tested before the literal case, so that a "*" in the name cannot use up the pattern's
        // star as an ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // The star takes one more character: "*.uxx" on "a.b.uxx" fails at "b", then retries
            // from there until ".uxx" fits.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over, as "?" on an empty name, is no match.
    return p == pattern.size();
}

}  // namespace toravell
