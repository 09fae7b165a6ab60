/*
 * Turns a design text into what a window shows, through one process-wide lookup held in an atomic
 * pointer.
 */
#include "forms/design_texts.h"

#include <atomic>
#include <string_view>

namespace toravell {

namespace {
std::atomic<DesignTextLookup> installed{nullptr};
}  // namespace

void setDesignTextLookup(DesignTextLookup lookup) { installed.store(lookup); }

std::string designText(const char* text) {
    if (*text == '\0') return {};
    if (const DesignTextLookup lookup = installed.load()) return lookup(text);
    const std::string_view english(text);
    return std::string(english.substr(english.find('\004') + 1));  // npos + 1: from the start
}

std::string designText(const char* text, std::string_view argument) {
    const std::string pattern = designText(text);
    std::string filled;
    std::size_t k = 0;
    for (std::size_t at = pattern.find("%1"); at != std::string::npos; at = pattern.find("%1", at + 2)) {
        // A skipped placeholder leaves k where it is, so its characters are copied with the next
        // stretch: "%10 of %1" with "x" gives "%10 of x".
        if (at + 2 < pattern.size() && pattern[at + 2] >= '0' && pattern[at + 2] <= '9') continue;
        filled.append(pattern, k, at - k).append(argument);
        k = at + 2;
    }
    return filled.append(pattern, k);
}

}  // namespace toravell
