// The language from the environment, as glibc's gettext reads it, and the
// catalogues installed beside the program.
#include <libintl.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/language/language.h"
#include "platform/places/places.h"
#include "translation/gettext_domain.h"

namespace toravell {

namespace {

// Where the catalogues are, from the program's own place: <prefix>/bin/toravell
// finds <prefix>/share/locale (installed in /usr or ~/.local, or the release
// tarball's own tree); the build folder keeps them in its share/locale.
std::string catalogueFolder() {
    const std::string program = programFile();
    if (program.empty()) return {};
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    for (const std::filesystem::path& candidate :
         {folder.parent_path() / "share" / "locale", folder / "share" / "locale"}) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate.string();
    }
    return {};
}

}  // namespace

void startTranslations() {
    // The messages' category alone: numbers, letter case and sorting stay the
    // C locale's, so nothing the program reads, writes or compares changes
    // with the language. gettext ignores LANGUAGE while this category is "C",
    // so LANG=C gives English whatever LANGUAGE says, and there is nothing to bind.
    const char* locale = std::setlocale(LC_MESSAGES, "");
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return;
    if (const std::string folder = catalogueFolder(); !folder.empty()) bindtextdomain(kTextDomain, folder.c_str());
    // The program's texts are UTF-8 whatever the locale's character set is.
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

}  // namespace toravell
