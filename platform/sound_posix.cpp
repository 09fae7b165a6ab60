/*
 * Ignores the request, so no sound plays and nothing fails.
 */
#include "platform/sound.h"

namespace toravell {

void playSoundAsync(const std::string&) {}

}  // namespace toravell
