#include <windows.h>
#include <mmsystem.h>

#include "platform/sound.h"

namespace toravell {

// SND_FILENAME alone: when the file cannot be found, the system's default sound
// plays instead, which is what a user expects of a finished install.
void playSoundAsync(const std::string& fileName) { PlaySoundA(fileName.c_str(), nullptr, SND_FILENAME | SND_ASYNC); }

}  // namespace toravell
