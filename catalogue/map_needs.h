// What a map needs: the packages its imports name, then theirs, each once,
// found in the Cache folder (the index's lines that are no maps, and their
// cache files) or in the custom maps folder (<Name>.upk, <Name>.u), names
// compared without regard to ASCII case as the engine compares them. Only
// those two places are searched: the game's own packages come out absent.
// Headless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace toravell {

// Where the walk found a package.
struct PackagePlace {
    enum class Kind { Cache, Installed };
    Kind kind = Kind::Cache;
    std::string key;   // the index's key, in the Cache folder
    std::string file;  // the file as it is named in its folder: "<key>.uxx", "<Name>.upk"
    std::string path;  // the file to read: relative to the working folder, or in the custom maps folder
};

// The packages of the Cache folder (the working folder) and of a custom maps
// folder, as one look-up: the index read and the folder listed once, the cache
// files looked for only when a name is asked for.
class PackageFinder {
public:
    // No custom maps folder when `customMapsFolder` is empty.
    explicit PackageFinder(const std::string& customMapsFolder);

    // The Cache folder's package of that name when the index names it and its
    // cache file is there; else the custom maps folder's. A name that is no
    // plain file name is never looked for as a file.
    std::optional<PackagePlace> find(std::string_view name) const;
    // Whether a line of the index that is no map names it (its cache file there or not).
    bool indexNames(std::string_view name) const;
    // The cache file of a key as the working folder spells it; nothing when it is not there.
    static std::optional<std::string> cacheFile(const std::string& key);

private:
    std::string folder_;
    std::unordered_map<std::string, std::vector<std::string>> keys_;  // folded name -> keys, in index order
    std::unordered_map<std::string, std::string> installed_;          // folded name -> file name in folder_
};

// One package a map needs, and where it is.
struct MapNeed {
    enum class Where { Cache, Installed, Absent };
    std::string name;  // as the first import that needs it spells it
    Where where = Where::Absent;
    std::string key;    // in the Cache folder
    std::string file;   // its file's name in its folder
    std::string path;   // the file that was read
    bool readable = false;  // found and read as a package
    std::string reason;     // why a found package could not be read
    bool script = false;    // its flags say it holds script: it installs as .u
    bool indexNames = false;  // absent, but the index names it: its cache file is gone
};

struct MapNeeds {
    bool ok = false;      // the map itself was read
    std::string reason;   // why it could not be, when !ok (the reader's words)
    std::vector<MapNeed> needs;
};

// Reads the map (its header only) at `mapFile` and follows what it needs.
MapNeeds findMapNeeds(const std::string& mapFile, const std::string& mapName, const PackageFinder& finder);

}  // namespace toravell
