#include "transfer/install_packages.h"

#include "catalogue/map_needs.h"
#include "platform/files/files.h"
#include "platform/files/wildcard.h"
#include "platform/trash/trash.h"
#include "transfer/file_names.h"
#include "transfer/installed_maps.h"
#include "translation/translation.h"

namespace toravell {

PackageInstaller::PackageInstaller(InstallReport& report, const InstallOptions& options)
    : report_(report), options_(options) {}

PackageInstaller::~PackageInstaller() = default;

void PackageInstaller::outcome(const std::string& name, const std::string& mapName, std::string destination,
                               PackageResult result, std::string reason) {
    report_.packages.push_back({name, mapName, std::move(destination), result, std::move(reason)});
}

std::int64_t PackageInstaller::add(const CachedMap& map, const std::string& folder, CopyBatch& batch) {
    if (!finder_ || folder != folder_) {
        // Another custom maps folder: its own listing, and every package to be installed there too.
        finder_ = std::make_unique<PackageFinder>(folder);
        installed_.emplace(folder);
        folder_ = folder;
        reached_.clear();
    }
    const std::optional<std::string> mapFile = PackageFinder::cacheFile(map.key);
    if (!mapFile) return 0;
    // A map that is no package the reader can read has needs no one can know;
    // it installs as before.
    const MapNeeds needs = findMapNeeds(*mapFile, map.mapName, *finder_);
    std::int64_t added = 0;
    for (const MapNeed& need : needs.needs) {
        // Installed already and not in the cache, or the game's own: nothing to do.
        if (need.where == MapNeed::Where::Installed || (need.where == MapNeed::Where::Absent && !need.indexNames))
            continue;
        if (!reached_.insert(foldedName(need.name)).second) continue;  // another map of this install needs it too
        if (need.where == MapNeed::Where::Absent) {
            if (!isPlainFileName(need.name))
                outcome(need.name, map.mapName, "", PackageResult::NotInstalled, tr("Its name cannot be a file name."));
            else
                outcome(need.name, map.mapName, "", PackageResult::NotInCache);
            continue;
        }
        if (!need.readable) {
            outcome(need.name, map.mapName, need.file, PackageResult::Unreadable, need.reason);
            continue;
        }
        // An existing file of the name in another case is the package's file, as for maps.
        std::string destination = installed_->pathOf(packageFileName(need.name, need.script));
        const std::optional<FileSnapshot> existing = snapshotOf(destination);
        SnapshotPair seen;
        if (existing && isInstalledCopy(need.file, destination, &seen)) {
            report_.copies.push_back({need.key, need.name, seen.first, destination, seen.second, false});
            outcome(need.name, map.mapName, std::move(destination), PackageResult::AlreadyInstalled);
            continue;
        }
        FileSnapshot copied;
        if (const Status s = batch.add(need.file, destination, &copied); !s.ok) {
            outcome(need.name, map.mapName, std::move(destination), PackageResult::NotInstalled, s.reason);
            continue;
        }
        pending_.push_back({report_.packages.size(), batch.size() - 1, need.key, copied, existing.has_value()});
        added += copied.state.size;
        outcome(need.name, map.mapName, std::move(destination), PackageResult::Installed);  // once it is in place
    }
    return added;
}

std::vector<std::size_t> PackageInstaller::place(CopyBatch& batch, const std::vector<Status>& flushed) {
    std::vector<std::size_t> placed;
    const auto fail = [](PackageOutcome& o, std::string reason) {
        o.result = PackageResult::NotInstalled;
        o.reason = std::move(reason);
    };
    for (const Pending& p : pending_) {
        PackageOutcome& o = report_.packages[p.outcome];
        if (!flushed[p.copy].ok) {
            fail(o, flushed[p.copy].reason);
            continue;
        }
        // As with a map: a file of its name with other bytes is never overwritten.
        if (p.replacesFile && entryKind(o.destination) == EntryKind::File) {
            if (const Status trashed = keepInTrash(o.destination); !trashed.ok) {
                fail(o, fill(tr("A different file %1 is there, and stays, since the trash did not take it: %2"),
                             baseName(o.destination), trashed.reason));
                continue;
            }
            o.replacedToTrash = true;
        }
        if (const Status s = batch.place(p.copy); !s.ok) {
            fail(o, s.reason);
            continue;
        }
        placed.push_back(report_.copies.size());
        const FileSnapshot installed =
            options_.emptyAfter ? batch.placedSnapshot(p.copy).value_or(FileSnapshot{}) : FileSnapshot{};
        report_.copies.push_back({p.key, o.packageName, p.cacheFile, o.destination, installed, false});
    }
    pending_.clear();
    return placed;
}

std::string packageProblemText(const PackageOutcome& package) {
    switch (package.result) {
        case PackageResult::Installed:
        case PackageResult::AlreadyInstalled: return {};
        case PackageResult::NotInCache:
            // TRANSLATORS: %1 is a map, %2 a package it needs.
            return fill(tr("%1 needs %2, which is not in the Cache folder."), package.mapName, package.packageName);
        case PackageResult::Unreadable:
            // TRANSLATORS: %1 is a map, %2 a package it needs, %3 its cache file; %4 is the
            // reader's reason, in English.
            return fill(tr("%1 needs %2, whose cache file %3 cannot be read as a package: %4"), package.mapName,
                        package.packageName, baseName(package.destination), withFullStop(package.reason));
        case PackageResult::NotInstalled:
            // TRANSLATORS: %1 is a map, %2 a package it needs; %3 is why, a whole sentence.
            return fill(tr("%1 needs %2, which was not installed: %3"), package.mapName, package.packageName,
                        withFullStop(package.reason));
    }
    return {};
}

std::string alsoInstalledText(std::size_t count) {
    return fill(trn("Also installed %1 package that these maps need.",
                    "Also installed %1 packages that these maps need.", count),
                count);
}

std::string packagesText(const InstallReport& report) {
    std::size_t installed = 0;
    std::string problems;
    for (const PackageOutcome& p : report.packages) {
        if (p.ok()) ++installed;
        else problems += "\n" + packageProblemText(p);
    }
    std::string text;
    if (installed > 0)
        text = alsoInstalledText(installed);
    if (text.empty() && !problems.empty()) problems.erase(0, 1);
    return text + problems;
}

}  // namespace toravell
