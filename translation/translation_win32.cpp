// Lookups in the catalogues built into the program, for the user's interface
// language: the program stays one file, and no catalogue can be swapped
// beside it.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "translation/mo_catalogue.h"
#include "translation/translation.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

namespace {

// Set once by startTranslations; read by every lookup, from any thread.
std::atomic<const MoCatalogue*> active{nullptr};

// The user's interface language as a locale name ("de-DE"); empty when the
// system cannot name it.
std::string userInterfaceLocale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
    return utf8Text(name);
}

std::string lookUp(std::string_view key, const char* english) {
    const MoCatalogue* catalogue = active.load(std::memory_order_acquire);
    if (catalogue != nullptr)
        if (const auto found = catalogue->find(key)) return std::string(*found);
    return english;
}

}  // namespace

void startTranslations() {
    static std::once_flag once;
    std::call_once(once, [] {
        const BuiltInCatalogue* chosen = catalogueFor(builtInCatalogues(), userInterfaceLocale());
        if (chosen == nullptr) return;
        // Kept for the life of the program: any thread may be reading it.
        static std::optional<MoCatalogue> catalogue = MoCatalogue::read(chosen->bytes);
        if (catalogue) active.store(&*catalogue, std::memory_order_release);
    });
}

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
