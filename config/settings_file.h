// The settings file: one line, the custom maps folder, in the working folder.
#pragma once

#include <optional>
#include <string>

#include "platform/files/files.h"

namespace toravell {

inline constexpr const char* kSettingsFileName = "quillane.zq";

// Whether the settings file exists and can be opened for reading; reads nothing.
bool CanOpenSettingsFile();

// The settings file's first line. Raises "Cannot open file quillane.zq" when it
// cannot be read, and the list-index error for index 0 when it holds no line.
std::string ReadCustomMapsFolder();

// The custom maps folder when the settings file names one by an absolute path;
// nothing otherwise. Raises nothing: for showing what is installed, not for installing.
std::optional<std::string> customMapsFolderIfSet();

// Whether the settings file is there but holds no line (0 bytes, or a NUL
// first): nothing is set up yet, as when there is no file.
bool SettingsFileIsEmpty();

// Replaces the settings file with the folder and CR LF. The old file stays as it
// was when this fails.
Status WriteCustomMapsFolder(const std::string& folder);

}  // namespace toravell
