#include "app/toravell.h"
#include "forms/design_texts.h"
#include "platform/console/console.h"
#include "platform/language/language.h"
#include "translation/translation.h"

int main(int argc, char** argv) {
    // The player's language for every text, the windows' designs included.
    toravell::startTranslations();
    toravell::setDesignTextLookup(toravell::tr);
    return toravell::runProgram(toravell::programArguments(argc, argv), toravell::nativeDesktop, toravell::writeText,
                                toravell::isTerminal);
}
