/*
 * Reads and replaces a one-line file named relative to the working folder, so changing that folder
 * changes which file is meant.
 */
#include "config/settings_file.h"

#include "forms/error.h"

namespace toravell {

bool CanOpenSettingsFile() { return canOpenForReading(kSettingsFileName, ShareMode::ReadWrite); }

std::string ReadCustomMapsFolder() {
    // Writers are kept out while we read (or the read starts over), so we never
    // see half a line; only the first line is wanted.
    std::optional<std::string> first;
    // If the read starts over, the line kept from the abandoned pass is dropped.
    const bool read = readLines(
        kSettingsFileName, ShareMode::Read, [&] { first.reset(); },
        [&](std::string_view line) {
            first.emplace(line);
            return false;
        });
    if (!read) throw fileOpenError(kSettingsFileName);
    if (!first) throw listIndexError(0);
    return *first;
}

bool SettingsFileIsEmpty() {
    bool empty = true;
    const bool read = readLines(
        kSettingsFileName, ShareMode::ReadWrite, [&] { empty = true; },
        [&](std::string_view) {
            empty = false;
            return false;
        });
    // False also covers a file that could not be read.
    return read && empty;
}

std::optional<std::string> customMapsFolderIfSet() {
    std::optional<std::string> first;
    const bool read = readLines(
        kSettingsFileName, ShareMode::ReadWrite, [&] { first.reset(); },
        [&](std::string_view line) {
            first.emplace(line);
            return false;
        });
    // ReadCustomMapsFolder returns a relative or blank line as it stands; here either gives
    // nothing.
    if (!read || !first || !isAbsolutePath(*first)) return std::nullopt;
    return first;
}

// Nothing is checked here: TForm2::BitBtn1Click first refuses line breaks and relative paths.
Status WriteCustomMapsFolder(const std::string& folder) { return replaceFile(kSettingsFileName, folder + "\r\n"); }

}  // namespace toravell
