// The chime after an install.
#pragma once

#include <string>

namespace toravell {

// Starts playing a sound file by name and returns at once; failures are silent.
void playSoundAsync(const std::string& fileName);

}  // namespace toravell
