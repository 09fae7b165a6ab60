#include "transfer/install.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "catalogue/cache_folder.h"
#include "catalogue/cache_index.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "transfer/custom_maps_folder.h"
#include "platform/trash.h"
#include "platform/wildcard.h"
#include "transfer/file_names.h"

namespace toravell {

bool InstallReport::allInstalled() const {
    return std::all_of(outcomes.begin(), outcomes.end(), [](const MapOutcome& o) { return o.status.ok; });
}

std::vector<MapOutcome> InstallReport::failed() const {
    std::vector<MapOutcome> failed;
    std::copy_if(outcomes.begin(), outcomes.end(), std::back_inserter(failed),
                 [](const MapOutcome& o) { return !o.status.ok; });
    return failed;
}

namespace {

std::string lowered(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Whether the map's cache file is still in the working folder, under its name in
// any letter case, as the system finds it.
bool cacheFileExists(const std::string& key) {
    const std::string name = key + ".uxx";
    if (entryKind(name) != EntryKind::Missing) return true;
    const std::vector<std::string> entries = findEntries("*.uxx");
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& e) { return sameNameIgnoringCase(e, name); });
}

// The custom maps folder when the settings name one; emptying without it just
// compares nothing, and so deletes nothing outright.
std::optional<std::string> customMapsFolder() {
    try {
        std::string folder = ReadCustomMapsFolder();
        if (isAbsolutePath(folder)) return folder;
    } catch (const Error&) {
        // No settings: no map counts as installed.
    }
    return std::nullopt;
}

}  // namespace

InstallReport installMaps(const std::vector<CachedMap>& maps, bool emptyAfter, const EmptyCache& emptyCache,
                          bool skipMissing) {
    InstallReport report;
    std::vector<InstalledCopy> copies;
    // The files this install wrote: a later map whose destination leads to one of
    // them (the same name as the destination's system compares names) would
    // overwrite a map installed a moment ago.
    std::vector<FileIdentity> written;
    for (const CachedMap& map : maps) {
        // Read anew for every map: the file is the only keeper of the setting.
        const std::string folder = ReadCustomMapsFolder();
        if (!isAbsolutePath(folder))
            throw Error("No custom maps folder is set. Choose one in Configuration > Options.");
        if (!isPlainFileName(map.key) || !isPlainFileName(map.mapName)) {
            report.outcomes.push_back({map.mapName, "", Status::failure("Its name in Cache.ini is not a plain file name.")});
            continue;
        }
        const std::string destinationFolder = folder + kFolderSeparator;
        makeCustomMapsFolder(folder);  // the whole path, or an error that names the folder
        const std::string destination = destinationFolder + map.mapName + ".ut3";
        if (skipMissing && !cacheFileExists(map.key)) {
            report.outcomes.push_back({map.mapName, destination, Status{true, "Its cache file is gone."}, true});
            continue;
        }
        const std::optional<FileIdentity> existing = fileIdentity(destination);
        if (existing && std::find(written.begin(), written.end(), *existing) != written.end()) {
            report.outcomes.push_back({map.mapName, destination, Status::failure("Another ticked map has the same name.")});
            continue;
        }
        FileState source;
        report.outcomes.push_back({map.mapName, destination, copyFileReplacing(map.key + ".uxx", destination, &source)});
        if (report.outcomes.back().status.ok) {
            const std::optional<FileIdentity> id = fileIdentity(destination);
            if (id) written.push_back(*id);
            copies.push_back({map.key, map.mapName, source, id, destination});
        }
    }

    if (emptyAfter && report.allInstalled()) {
        if (!isCacheFolder(".")) {
            const std::string why = notACacheFolderText(".") + ".";
            throw Error(report.outcomes.empty() ? "Nothing was deleted: " + why
                                                : "The maps were installed, but nothing was deleted: " + why);
        }
        // The cache file is a map's only other copy: the new one must be on the
        // disk before the cache goes. One flush for all of them.
        std::vector<std::string> destinations;
        for (const InstalledCopy& c : copies) destinations.push_back(c.destination);
        if (const Status flushed = flushToDisk(destinations); !flushed.ok) {
            for (MapOutcome& o : report.outcomes)
                if (!o.skipped) o.status = flushed;
        }
        if (report.allInstalled()) report.emptying = emptyCache(copies);
    }
    return report;
}

EmptyReport emptyCacheFiles(const std::vector<InstalledCopy>& justInstalled) {
    // Started from anywhere (a download folder, the home folder), the program
    // must not take that folder's ini files for the game's.
    if (!isCacheFolder(".")) throw Error("Nothing was deleted: " + notACacheFolderText(".") + ".");

    // The maps the index names now, by key in any letter case: only what it says
    // at this moment may make a cache file an installed map's.
    std::unordered_map<std::string, std::vector<std::string>> named;
    readCacheIndex([&] { named.clear(); }, [&](std::string_view line) {
        const IndexLine l = examineIndexLine(line);
        if (l.listed && isPlainFileName(l.key) && isPlainFileName(l.mapName))
            named[lowered(l.key)].emplace_back(l.mapName);
        return true;
    });
    std::unordered_map<std::string, std::vector<const InstalledCopy*>> copies;
    for (const InstalledCopy& c : justInstalled) copies[lowered(c.key)].push_back(&c);
    const std::optional<std::string> folder = customMapsFolder();

    const auto installed = [&](const std::string& entry) {
        const std::string key = lowered(std::string_view(entry).substr(0, entry.size() - 4));
        const auto names = named.find(key);
        if (names == named.end()) return false;
        const auto namedHere = [&](const std::string& mapName) {
            return std::find(names->second.begin(), names->second.end(), mapName) != names->second.end();
        };
        if (const auto found = copies.find(key); found != copies.end()) {
            const std::optional<FileState> now = fileState(entry);
            for (const InstalledCopy* c : found->second)
                if (namedHere(c->mapName) && now && *now == c->source && c->written &&
                    fileIdentity(c->destination) == c->written)
                    return true;
        }
        if (!folder) return false;
        return std::any_of(names->second.begin(), names->second.end(), [&](const std::string& mapName) {
            return sameContent(entry, *folder + kFolderSeparator + mapName + ".ut3");
        });
    };

    EmptyReport report;
    const auto remove = [&](const std::string& entry) {
        if (const Status s = deleteFile(entry); s.ok) {
            ++report.deleted;
        } else {
            report.stayed.push_back({entry, isReadOnlyFile(entry) ? "It is read-only." : s.reason});
        }
    };
    const auto trash = [&](const std::string& entry) {
        if (isReadOnlyFile(entry)) {
            report.stayed.push_back({entry, "It is read-only."});
        } else if (const Status s = moveToTrash(entry); s.ok) {
            ++report.trashed;
        } else {
            report.stayed.push_back({entry, s.reason});
        }
    };

    for (const std::string& entry : findEntries("*.uxx")) {
        const EntryKind kind = entryKind(entry);
        if (kind == EntryKind::Folder || kind == EntryKind::Missing) continue;  // no cache file
        if (kind == EntryKind::Link || (kind == EntryKind::File && installed(entry))) {
            remove(entry);
        } else {
            trash(entry);
        }
    }
    // The index and the other ini files follow the cache files: deleted when the
    // maps are all installed, else to the trash with them.
    const bool keepIni = report.trashed > 0 || !report.stayed.empty();
    for (const std::string& entry : findEntries("*.ini")) {
        const EntryKind kind = entryKind(entry);
        if (kind == EntryKind::Folder || kind == EntryKind::Missing) continue;
        if (!keepIni || kind == EntryKind::Link) {
            remove(entry);
        } else {
            trash(entry);
        }
    }
    return report;
}

std::string notInstalledText(const std::vector<MapOutcome>& failed, bool cacheKept) {
    std::string text = failed.size() == 1 ? "This map was not installed:" : "These maps were not installed:";
    for (const MapOutcome& f : failed) {
        text += "\n" + f.mapName + ": " + f.status.reason;
        if (text.back() != '.') text += '.';
    }
    if (cacheKept) text += "\nThe Cache folder was kept, so the maps are still in it.";
    return text;
}

std::string stayedText(const EmptyReport& report) {
    std::string text = "The Cache folder was not emptied: ";
    text += report.stayed.size() == 1 ? "this file stayed in it:" : "these files stayed in it:";
    for (const StayedFile& f : report.stayed) {
        text += "\n" + f.name + ": " + f.reason;
        if (text.back() != '.') text += '.';
    }
    return text;
}

}  // namespace toravell
