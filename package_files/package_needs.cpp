/*
 * Walks the package graph breadth first from a map's own needs, using one vector both as the
 * result and as the queue. A name is appended only if it matches neither the map nor an entry
 * already there, so a cycle cannot keep the walk going. Each entry is then looked up and, if its
 * bytes read as a package, its needs are appended in turn.
 */
#include "package_files/package_needs.h"

#include <algorithm>
#include <cstddef>

#include "package_files/package_reader.h"

namespace toravell {

std::vector<NeededPackage> followNeeds(const std::string& mapName, const std::vector<std::string>& mapNeeds,
                                       const PackageLookup& lookup) {
    std::vector<NeededPackage> reached;
    const auto seen = [&](const std::string& name) {
        return samePackageName(name, mapName) ||
               std::any_of(reached.begin(), reached.end(),
                           [&](const NeededPackage& p) { return samePackageName(p.name, name); });
    };
    const auto reach = [&](const std::vector<std::string>& needs) {
        for (const std::string& name : needs) {
            if (seen(name)) continue;
            NeededPackage package;
            package.name = name;
            reached.push_back(std::move(package));
        }
    };
    reach(mapNeeds);
    // `reached` grows as it is walked: the queue of the breadth-first walk.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        std::optional<FoundPackage> found = lookup(reached[i].name);
        // The entry keeps its initial state, Missing, and the walk goes on with the next name.
        if (!found) continue;
        NeededPackage& package = reached[i];
        package.where = std::move(found->where);
        if (!found->bytes) {
            package.state = NeededPackage::State::Unreadable;
            package.reason = "the file cannot be opened";
            continue;
        }
        const PackageContents contents = readPackage(*found->bytes);
        if (!contents.ok) {
            package.state = NeededPackage::State::Unreadable;
            package.reason = contents.reason;
            continue;
        }
        package.state = NeededPackage::State::Read;
        package.flags = contents.summary.flags;
        package.needs = contents.needs;
        // Passes the local list, not package.needs, because push_back may reallocate `reached`
        // while the names are being walked.
        reach(contents.needs);  // may move `package`: not used after this
    }
    return reached;
}

}  // namespace toravell
