// The Cache folder the user chose in the main window, remembered for the user
// (not in any Cache folder) so that the next start finds it. Headless.
#pragma once

#include <optional>
#include <string>

#include "platform/files/files.h"

namespace toravell {

// The file's name in the user's settings folder (see userSettingsFolder).
inline constexpr const char* kRememberedCacheFolderFile = "cache-folder";

// The remembered folder, the first line of that file; nothing when there is none.
std::optional<std::string> rememberedCacheFolder();

// Remembers the folder, creating the user's settings folder when needed.
Status rememberCacheFolder(const std::string& folder);

}  // namespace toravell
