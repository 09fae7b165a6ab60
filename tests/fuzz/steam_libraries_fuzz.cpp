// Steam's libraryfolders.vdf, as found in a player's home or anything else: the
// reader must not fail, and gives no more paths than the file has quoted texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/places/steam_libraries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view vdf(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> paths = toravell::steamLibraryPaths(vdf);
    std::size_t quotes = 0;
    for (char c : vdf) quotes += c == '"';
    if (paths.size() * 4 > quotes) std::abort();  // a key and a value, two quotes each
    for (const std::string& path : paths)
        if (path.size() > size) std::abort();
    return 0;
}
