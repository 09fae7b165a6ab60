// The emptying rule, in the order its steps must come: decide for every cache
// file, put the installed copies on the disk, delete the installed maps' cache
// files and trash the rest, and only then the index, which must not go while a
// cache file it lists is still there.
#include "transfer/cache_emptier.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "catalogue/cache_folder.h"
#include "catalogue/cache_index.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "platform/trash/trash.h"
#include "translation/translation.h"
#include "platform/files/wildcard.h"
#include "transfer/file_names.h"
#include "transfer/installed_maps.h"

namespace toravell {

namespace {

// A cache file whose map is installed: the file as compared, and the copy that
// must be on the disk before the cache file may go.
struct Installed {
    std::string entry;
    FileSnapshot cacheFile;
    std::string destination;
    FileSnapshot installed;  // the copy as it was compared or placed
    bool durable;
};

class Emptier {
public:
    Emptier(const std::vector<InstalledCopy>& justInstalled, const WorkSteps& work) : work_(work) {
        // The index is the file of its name as the reading finds it: "Cache.ini",
        // or else its first case twin; any other twin is an ini file like the rest.
        findEntryNamed(".", kCacheIndex, [&](const std::string& entry) {
            if (entryKind(entry) == EntryKind::Missing) return false;
            indexName_ = entry;
            return true;
        });
        const std::optional<FileSnapshot> before = snapshotOf(indexName_);
        // The maps the index names now, by key in any letter case: only what it
        // says at this moment may make a cache file an installed map's.
        // The lines that are no maps name the packages maps need, installed by the same rule.
        readCacheIndex([&] { named_.clear(); }, [&](std::string_view line) {
            const IndexLine l = examineIndexLine(line);
            if (l.equals == IndexLine::npos) return true;
            std::string keyBuffer, nameBuffer;
            const IndexNames names = decodedNames(l, keyBuffer, nameBuffer);
            if (isPlainFileName(names.key) && isPlainFileName(names.mapName))
                named_[foldedName(names.key)].push_back({std::string(names.mapName), l.listed});
            return true;
        }, &nulLine_);
        // The index as it was read: it may be deleted only as it was, never once
        // the game or another run has written a line into it since.
        if (before && snapshotOf(indexName_) == before) indexRead_ = before;
        for (const InstalledCopy& c : justInstalled) copies_[foldedName(c.key)].push_back(&c);
        folder_ = customMapsFolderIfSet();
    }

    EmptyReport run() {
        const std::vector<std::string> cacheFiles = findEntries("*.uxx");
        const std::vector<std::string> iniFiles = findEntries("*.ini");
        total_ = cacheFiles.size() + iniFiles.size();

        std::vector<Installed> installed;
        std::vector<std::string> toTrash;
        for (const std::string& entry : cacheFiles) {
            if (stop()) return report_;
            step(entry);
            const EntryKind kind = entryKind(entry);
            if (kind == EntryKind::Folder || kind == EntryKind::Missing) continue;  // no cache file
            if (kind == EntryKind::Link) {
                removeLink(entry);
            } else if (kind == EntryKind::Other) {
                stay(entry, tr("It is not a regular file."));
            } else if (isReadOnlyFile(entry)) {
                stay(entry, tr("It is read-only."));
            } else if (std::optional<Installed> map = installedMap(entry)) {
                installed.push_back(std::move(*map));
            } else {
                toTrash.push_back(entry);
            }
        }

        // Every installed copy on the disk, its content and its folder entry,
        // before the cache file that is its only other copy goes. One flush for
        // all that the install did not flush already.
        std::vector<std::string> unflushed;
        for (const Installed& map : installed)
            if (!map.durable) unflushed.push_back(map.destination);
        const std::vector<Status> flushed = flushToDisk(unflushed);
        std::size_t next = 0;
        for (const Installed& map : installed) {
            if (stop()) return report_;
            if (!map.durable && !flushed[next++].ok) {
                // Its copy may not survive a power cut: the cache file is kept, in the trash.
                trash(map.entry);
                continue;
            }
            // A cache file written a moment ago may have been written again since,
            // within the same tick of its clock: its bytes are compared once more.
            if (changedJustNow(map.cacheFile.state) && !sameContent(map.entry, map.destination)) {
                trash(map.entry);
                continue;
            }
            // The installed copy once more, just before its only other copy goes:
            // the player (or another run) may have replaced it since it was compared.
            if (snapshotOf(map.destination) != map.installed) {
                trash(map.entry);
                continue;
            }
            const Status deleted = deleteFile(map.entry, &map.cacheFile);
            if (deleted.ok) {
                ++report_.installedDeleted;
            } else if (snapshotOf(map.entry) != map.cacheFile && entryKind(map.entry) == EntryKind::File) {
                trash(map.entry);  // written anew since it was compared: no longer the installed map
            } else {
                stay(map.entry, deleted.reason);
            }
        }
        for (const std::string& entry : toTrash) {
            if (stop()) return report_;
            trash(entry);
        }

        // The index lists the cache files: it stays while any is beside it,
        // also one the game wrote while this ran.
        const std::vector<std::string> left = findEntries("*.uxx");
        const bool cacheFilesLeft =
            std::any_of(left.begin(), left.end(), [](const std::string& e) { return entryKind(e) != EntryKind::Folder; });
        const bool allInstalled = report_.trashed == 0 && report_.stayed.empty();
        for (const std::string& entry : iniFiles) {
            if (stop()) return report_;
            step(entry);
            const EntryKind kind = entryKind(entry);
            const bool index = sameFileName(entry, indexName_);
            if (kind == EntryKind::Folder || kind == EntryKind::Missing) continue;
            if (kind == EntryKind::Link) {
                removeLink(entry);
            } else if (index && cacheFilesLeft) {
                stay(entry, tr("It lists the cache files that stayed beside it."));
            } else if (index && nulLine_ != 0) {
                stay(entry, nulInIndexText(nulLine_));  // not read whole: it may list more
            } else if (kind == EntryKind::Other) {
                stay(entry, tr("It is not a regular file."));
            } else if (isReadOnlyFile(entry)) {
                stay(entry, tr("It is read-only."));
            } else if (index && allInstalled && indexRead_) {
                // Every map it lists is installed: it lists nothing more, unless it
                // was written since it was read (then it goes to the trash below).
                const Status deleted = deleteFile(entry, &*indexRead_);
                if (deleted.ok) ++report_.otherDeleted;
                else if (snapshotOf(entry) != indexRead_ && entryKind(entry) == EntryKind::File) trash(entry);
                else stay(entry, deleted.reason);
            } else {
                trash(entry);
            }
        }
        return report_;
    }

private:
    bool stop() {
        if (!work_.stopped()) return false;
        report_.stopped = true;
        return true;
    }

    void step(const std::string& entry) { work_.report(done_++, total_, entry); }

    void stay(const std::string& entry, std::string reason) { report_.stayed.push_back({entry, std::move(reason)}); }

    void trash(const std::string& entry) {
        if (const Status s = moveToTrash(entry); s.ok) {
            ++report_.trashed;
        } else {
            stay(entry, s.reason);
        }
    }

    // A link is no map and holds no bytes: on POSIX it goes itself; Windows
    // leaves it (Wine would delete its target instead).
    void removeLink(const std::string& entry) {
        if (const Status s = deleteFile(entry); s.ok) {
            ++report_.otherDeleted;
        } else {
            stay(entry, s.reason);
        }
    }

    // The installed map that this cache file is the cache of, if any.
    std::optional<Installed> installedMap(const std::string& entry) {
        const std::string key = foldedName(std::string_view(entry).substr(0, entry.size() - 4));
        const auto names = named_.find(key);
        if (names == named_.end()) return std::nullopt;
        const auto namedNow = [&](const std::string& mapName) {
            return std::any_of(names->second.begin(), names->second.end(),
                               [&](const Named& n) { return n.name == mapName; });
        };
        // What this run installed: the very file it copied, unchanged, and the copy
        // it made, unchanged, need no second comparison.
        if (const auto found = copies_.find(key); found != copies_.end()) {
            const std::optional<FileSnapshot> now = snapshotOf(entry);
            for (const InstalledCopy* c : found->second)
                if (now && *now == c->cacheFile && namedNow(c->mapName) && snapshotOf(c->destination) == c->installed)
                    return Installed{entry, *now, c->destination, c->installed, c->durable};
        }
        if (!folder_) return std::nullopt;
        if (!installed_) installed_.emplace(*folder_);
        for (const Named& named : names->second) {
            const std::vector<std::string> destinations =
                named.map ? std::vector<std::string>{installed_->pathOf(mapFileName(named.name))}
                          : std::vector<std::string>{installed_->pathOf(packageFileName(named.name, false)),
                                                     installed_->pathOf(packageFileName(named.name, true))};
            for (const std::string& destination : destinations) {
                SnapshotPair seen;
                if (isInstalledCopy(entry, destination, &seen))
                    return Installed{entry, seen.first, destination, seen.second, false};
            }
        }
        return std::nullopt;
    }

    // A name the index gives a key: a map's, or else a package's.
    struct Named {
        std::string name;
        bool map;
    };

    const WorkSteps& work_;
    std::string indexName_ = kCacheIndex;
    std::optional<FileSnapshot> indexRead_;  // the index as read, when it held still around the reading
    std::size_t nulLine_ = 0;                // the line where a NUL byte ended the index, if one did
    std::unordered_map<std::string, std::vector<Named>> named_;
    std::unordered_map<std::string, std::vector<const InstalledCopy*>> copies_;
    std::optional<std::string> folder_;
    std::optional<InstalledFiles> installed_;  // of folder_, listed when first needed
    EmptyReport report_;
    std::size_t done_ = 0, total_ = 0;
};

}  // namespace

EmptyReport emptyCacheFiles(const std::vector<InstalledCopy>& justInstalled, const WorkSteps& work) {
    // Started from anywhere (a download folder, the home folder), the program
    // must not take that folder's ini files for the game's.
    if (!isCacheFolder("."))
        throw Error(fill(tr("Nothing was deleted: %1."), notTheCacheFolderText(".")));
    return Emptier(justInstalled, work).run();
}

std::string stayedText(const EmptyReport& report) {
    if (report.stayed.empty()) return tr("The Cache folder was not emptied: it was stopped before the end.");
    std::string text = trn("The Cache folder was not emptied: this file stayed in it:",
                           "The Cache folder was not emptied: these files stayed in it:", report.stayed.size());
    for (const StayedFile& f : report.stayed) text += "\n" + nameAndReason(f.name, withFullStop(f.reason));
    return text;
}

std::string emptyCountsText(const EmptyReport& report) {
    return fill(tr("Deleted because installed: %1, moved to the trash: %2, kept: %3."), report.installedDeleted,
                report.trashed, report.stayed.size());
}

std::string nameAndReason(const std::string& name, const std::string& reason) {
    // TRANSLATORS: a name (%1) and why it is listed (%2), a whole sentence.
    return fill(trc("a name and why", "%1: %2"), name, reason);
}

}  // namespace toravell
