// Following a map's needs from package to package: which packages it takes,
// directly or through others, and which of them are not to be had. Where a
// package is found is the caller's (a lookup), so one walk serves the Cache
// folder and the custom maps folder alike. Standard library only, and the reader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "package_files/byte_source.h"

namespace toravell {

// A package the lookup found: its bytes (none: found, but it cannot be
// opened), and where they are (a path, say), handed back untouched in the
// walk's result.
struct FoundPackage {
    std::unique_ptr<ByteSource> bytes;
    std::string where;
};

// Finds a package by name (as a package's import spells it); nothing when it
// is not available.
using PackageLookup = std::function<std::optional<FoundPackage>(const std::string& name)>;

struct NeededPackage {
    enum class State {
        Read,        // found and read; its needs were followed
        Missing,     // the lookup has none of that name
        Unreadable,  // found, but not a package the reader can read: see `reason`
    };
    std::string name;  // as first needed
    State state = State::Missing;
    std::string where;   // the lookup's, when found
    std::string reason;  // when unreadable
    std::uint32_t flags = 0;
    std::vector<std::string> needs;  // its own, when read
};

// Every package the map needs, directly or not, each once (names compared
// ignoring ASCII case), in the order they are first reached, breadth first.
// The map's own name counts as reached, so a package that needs the map back
// ends there, as every cycle does.
std::vector<NeededPackage> followNeeds(const std::string& mapName, const std::vector<std::string>& mapNeeds,
                                       const PackageLookup& lookup);

}  // namespace toravell
