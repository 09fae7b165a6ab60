// Lookups through glibc's gettext; platform/language/ binds the domain to the
// catalogues installed beside the program.
#include <libintl.h>

#include "translation/gettext_domain.h"
#include "translation/translation.h"

namespace toravell {

std::string tr(const char* text) {
    // "" would give the catalogue's header.
    if (*text == '\0') return {};
    const char* found = dgettext(kTextDomain, text);
    return found != text ? found : translation_detail::withoutContext(text);
}

std::string trc(const char* context, const char* text) {
    const std::string key = std::string(context) + '\004' + text;
    const char* found = dgettext(kTextDomain, key.c_str());
    return found != key.c_str() ? found : text;
}

std::string trn(const char* singular, const char* plural, std::uint64_t n) {
    return dngettext(kTextDomain, singular, plural, static_cast<unsigned long>(n));
}

}  // namespace toravell
