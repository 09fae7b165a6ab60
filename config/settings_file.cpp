#include "config/settings_file.h"

#include "forms/error.h"
#include "forms/lines.h"

namespace toravell {

bool CanOpenSettingsFile() { return canOpenForReading(kSettingsFileName, ShareMode::ReadWrite); }

std::string ReadCustomMapsFolder() {
    // Writers are kept out while we read, so we never see half a line.
    std::optional<std::string> content = readWholeFile(kSettingsFileName, ShareMode::Read);
    if (!content) throw fileOpenError(kSettingsFileName);
    std::vector<std::string_view> lines = splitLines(*content);
    if (lines.empty()) throw listIndexError(0);
    return std::string(lines.front());
}

Status WriteCustomMapsFolder(const std::string& folder) { return replaceFile(kSettingsFileName, folder + "\r\n"); }

}  // namespace toravell
