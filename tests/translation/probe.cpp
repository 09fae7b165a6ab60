// Prints what the program's lookups give in the language its environment
// chooses, and the C library's locale around them, for lookups.sh.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/language/language.h"
#include "translation/translation.h"

using namespace toravell;

namespace {
void print(const std::string& label, const std::string& text) { std::printf("%s: %s\n", label.c_str(), text.c_str()); }
}  // namespace

int main() {
    startTranslations();
    print("text", tr("Install the ticked maps"));
    print("context", trc("menu", "Open") + " / " + tr(NC_("menu", "Open")) + " / " + tr("Open"));
    print("placeholders", fill(tr("Copy %1 to %2"), "DM-Deck", "CustomMaps"));
    std::string plurals;
    for (const unsigned n : {1u, 2u, 5u, 22u, 25u}) plurals += fill(trn("%1 map", "%1 maps", n), n) + "; ";
    print("plurals", plurals);
    print("untranslated", tr("Not in any catalogue"));
    // Only the messages' category follows the language: numbers are still
    // written and read the C way.
    print("locale", std::setlocale(LC_ALL, nullptr));
    char number[32];
    std::snprintf(number, sizeof number, "%.1f %g", 1.5, std::strtod("2.5", nullptr));
    print("numbers", number);
    return 0;
}
