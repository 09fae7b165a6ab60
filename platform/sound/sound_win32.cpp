#include <windows.h>
#include <mmsystem.h>

#include "platform/sound/sound.h"
#include "platform/win32/system_library_win32.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

// The sound library is loaded at the first chime, not at start-up: the main
// window shows sooner, and a run that plays nothing never loads it.
// SND_FILENAME alone: when the file cannot be found, the system's default sound
// plays instead, which is what a user expects of a finished install.
void playSoundAsync(const std::string& fileName) {
    using PlaySound = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
    static const auto play = libraryFunction<PlaySound>(loadSystemLibrary("winmm.dll"), "PlaySoundW");
    if (play != nullptr) play(wideText(fileName).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

}  // namespace toravell
