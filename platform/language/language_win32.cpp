// The user's interface language, and the catalogue built into the program for it.
#include <windows.h>

#include <mutex>
#include <optional>

#include "platform/language/language.h"
#include "platform/win32/unicode_win32.h"
#include "translation/built_in_lookup.h"

namespace toravell {

namespace {

// The user's interface language as a locale name ("de-DE"); empty when the
// system cannot name it.
std::string userInterfaceLocale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID id = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
    return utf8Text(name);
}

}  // namespace

void startTranslations() {
    static std::once_flag once;
    std::call_once(once, [] {
        const BuiltInCatalogue* chosen = catalogueFor(builtInCatalogues(), userInterfaceLocale());
        if (chosen == nullptr) return;
        // Kept for the life of the program: any thread may be reading it.
        static std::optional<MoCatalogue> catalogue = MoCatalogue::read(chosen->bytes);
        if (catalogue) useCatalogue(*catalogue);
    });
}

}  // namespace toravell
