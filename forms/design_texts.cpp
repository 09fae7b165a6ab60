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

}  // namespace toravell
