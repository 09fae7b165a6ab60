#include <dirent.h>
#include <strings.h>

#include <cstdlib>
#include <memory>

#include "platform/files/folders.h"

namespace toravell {

std::vector<std::string> namesEndingWith(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return names;
    // One pass over the folder's entries, none of them looked at further: a
    // stat for each would cost as much again as the listing.
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() > suffix.size() &&
            ::strncasecmp(name.data() + name.size() - suffix.size(), suffix.data(), suffix.size()) == 0)
            names.emplace_back(name);
    }
    return names;
}

std::string userSettingsFolder() {
    // The XDG base directories: an empty or relative value is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::string(config) + "/toravell";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/toravell";
    return {};
}

}  // namespace toravell
