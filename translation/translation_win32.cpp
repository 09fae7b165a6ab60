// Lookups in the catalogue built into the program that platform/language/
// chose for the user's interface language: the program stays one file, and
// no catalogue can be swapped beside it.
#include <atomic>

#include "translation/built_in_lookup.h"
#include "translation/translation.h"

namespace toravell {

namespace {

// Set once by useCatalogue; read by every lookup, from any thread.
std::atomic<const MoCatalogue*> active{nullptr};

std::string lookUp(std::string_view key, const char* english) {
    const MoCatalogue* catalogue = active.load(std::memory_order_acquire);
    if (catalogue != nullptr)
        if (const auto found = catalogue->find(key)) return std::string(*found);
    return english;
}

}  // namespace

void useCatalogue(const MoCatalogue& catalogue) { active.store(&catalogue, std::memory_order_release); }

std::string tr(const char* text) {
    if (*text == '\0') return {};
    return lookUp(text, translation_detail::withoutContext(text));
}

std::string trc(const char* context, const char* text) {
    return lookUp(std::string(context) + '\004' + text, text);
}

std::string trn(const char* singular, const char* plural, std::uint64_t n) {
    const MoCatalogue* catalogue = active.load(std::memory_order_acquire);
    if (catalogue != nullptr)
        if (const auto found = catalogue->findPlural(singular, n)) return std::string(*found);
    return n == 1 ? singular : plural;
}

}  // namespace toravell
