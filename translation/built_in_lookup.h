// The Windows program's lookups read a catalogue built into the program; the
// start of the program chooses which one (platform/language/). Portable
// header, standard library only.
#pragma once

#include "translation/mo_catalogue.h"

namespace toravell {

// From now on every lookup, on any thread, reads this catalogue, which must
// live as long as the program. Called once, before other threads start.
void useCatalogue(const MoCatalogue& catalogue);

}  // namespace toravell
