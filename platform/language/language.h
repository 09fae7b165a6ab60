// The player's language, as the system names it, and the start of the
// program's lookups (translation/) in it.
#pragma once

namespace toravell {

// Chooses the player's language and finds its catalogue: on Linux by LC_ALL,
// LC_MESSAGES, LANG and LANGUAGE as gettext reads them, on Windows by the
// user's interface language. Called once at the start of the program, before
// other threads; until then every lookup gives the English text.
void startTranslations();

}  // namespace toravell
