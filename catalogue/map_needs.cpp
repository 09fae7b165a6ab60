/*
 * Resolves the packages a map depends on to files on disk. A PackageFinder is built first, taking
 * one snapshot of the index and of the custom maps folder under folded names. findMapNeeds then
 * reads the map and hands followNeeds a lookup that asks the finder for each name and opens the
 * file found. The walk's results are finally turned into MapNeed records, joined to their places
 * by number. Index and cache files are reached relative to the working folder, so that must not
 * change between building the finder and using it.
 */
#include "catalogue/map_needs.h"

#include "catalogue/cache_index.h"
#include "package_files/package_needs.h"
#include "package_files/package_reader.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/files/wildcard.h"
#include "transfer/file_names.h"
#include "transfer/installed_maps.h"

namespace toravell {

PackageFinder::PackageFinder(const std::string& customMapsFolder) : folder_(customMapsFolder) {
    // Only the lines the map list passes over can be packages: a map is no package a map needs.
    readCacheIndex([&] { keys_.clear(); }, [&](std::string_view line) {
        // Several lines may give the same folded name; their keys pile up in index order, which
        // find later tries in turn. The restart handler empties the map, or a repeated read would
        // add each key twice.
        const IndexLine l = examineIndexLine(line);
        if (l.equals == IndexLine::npos || l.listed) return true;
        std::string keyBuffer, nameBuffer;
        const IndexNames names = decodedNames(l, keyBuffer, nameBuffer);
        if (isPlainFileName(names.key)) keys_[foldedName(names.mapName)].emplace_back(names.key);
        return true;
    });
    if (folder_.empty()) return;
    // emplace keeps the entry already there, so when both endings exist for one folded name, the
    // file with kPackageFileEnding wins.
    for (const std::string_view ending : {kPackageFileEnding, kScriptPackageFileEnding})
        for (const std::string& file : namesEndingWith(folder_, ending))
            installed_.emplace(foldedName(std::string_view(file).substr(0, file.size() - ending.size())), file);
}

std::optional<std::string> PackageFinder::cacheFile(const std::string& key) {
    std::optional<std::string> found;
    findEntryNamed(".", key + ".uxx", [&](const std::string& entry) {
        if (entryKind(entry) != EntryKind::File) return false;
        found = entry;
        return true;
    });
    return found;
}

std::optional<PackagePlace> PackageFinder::find(std::string_view name) const {
    // A name from a package's bytes becomes part of a file name only once it is a plain one.
    if (!isPlainFileName(name)) return std::nullopt;
    const std::string folded = foldedName(name);
    // A key whose cache file is gone is passed over for the next one; the installed folder is
    // tried only when no key has a file.
    if (const auto keys = keys_.find(folded); keys != keys_.end())
        for (const std::string& key : keys->second)
            if (std::optional<std::string> file = cacheFile(key)) return PackagePlace{PackagePlace::Kind::Cache, key, *file, *file};
    if (const auto file = installed_.find(folded); file != installed_.end())
        return PackagePlace{PackagePlace::Kind::Installed, {}, file->second,
                            folder_ + kFolderSeparator + file->second};
    return std::nullopt;
}

bool PackageFinder::indexNames(std::string_view name) const { return keys_.count(foldedName(name)) != 0; }

MapNeeds findMapNeeds(const std::string& mapFile, const std::string& mapName, const PackageFinder& finder) {
    MapNeeds result;
    const PackageContents map = readPackageFile(mapFile);
    if (!map.ok) {
        result.reason = map.reason;
        return result;
    }
    result.ok = true;
    // The walk hands back the lookup's `where` untouched: the place's number here.
    std::vector<PackagePlace> places;
    const PackageLookup lookup = [&](const std::string& name) -> std::optional<FoundPackage> {
        std::optional<PackagePlace> place = finder.find(name);
        if (!place) return std::nullopt;
        // The number is taken before the push, so it is the index the place is about to get: "0"
        // for the first package found.
        FoundPackage found{FileSource::open(place->path), std::to_string(places.size())};
        places.push_back(std::move(*place));
        return found;
    };
    for (NeededPackage& p : followNeeds(mapName, map.needs, lookup)) {
        MapNeed need;
        need.name = std::move(p.name);
        if (p.state == NeededPackage::State::Missing) {
            need.indexNames = finder.indexNames(need.name);
        } else {
            // Only a found package carries a number to parse; a missing one keeps the default
            // Where::Absent.
            const PackagePlace& place = places[std::stoul(p.where)];
            need.where = place.kind == PackagePlace::Kind::Cache ? MapNeed::Where::Cache : MapNeed::Where::Installed;
            need.key = place.key;
            need.file = place.file;
            need.path = place.path;
            need.readable = p.state == NeededPackage::State::Read;
            need.reason = std::move(p.reason);
            need.script = (p.flags & kPackageContainsScript) != 0;
        }
        result.needs.push_back(std::move(need));
    }
    return result;
}

}  // namespace toravell
