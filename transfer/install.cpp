#include "transfer/install.h"

#include <algorithm>
#include <optional>

#include "catalogue/cache_folder.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "transfer/custom_maps_folder.h"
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

InstallReport installMaps(const std::vector<CachedMap>& maps, bool emptyAfter, const std::function<void()>& emptyCache) {
    InstallReport report;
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
        const std::optional<FileIdentity> existing = fileIdentity(destination);
        if (existing && std::find(written.begin(), written.end(), *existing) != written.end()) {
            report.outcomes.push_back({map.mapName, destination, Status::failure("Another ticked map has the same name.")});
            continue;
        }
        report.outcomes.push_back({map.mapName, destination, copyFileReplacing(map.key + ".uxx", destination)});
        if (report.outcomes.back().status.ok)
            if (const std::optional<FileIdentity> id = fileIdentity(destination)) written.push_back(*id);
    }

    if (emptyAfter && report.allInstalled()) {
        if (!isCacheFolder(".")) {
            const std::string why = notACacheFolderText(".") + ".";
            throw Error(report.outcomes.empty() ? "Nothing was deleted: " + why
                                                : "The maps were installed, but nothing was deleted: " + why);
        }
        // The cache file is a map's only other copy: the new one must be on the
        // disk before the cache goes.
        for (MapOutcome& o : report.outcomes) o.status = flushToDisk(o.destination);
        if (report.allInstalled()) {
            emptyCache();
            report.emptied = true;
        }
    }
    return report;
}

void deleteCacheFiles() {
    // Started from anywhere (a download folder, the home folder), the program
    // must not take that folder's ini files for the game's.
    if (!isCacheFolder(".")) throw Error("Nothing was deleted: " + notACacheFolderText(".") + ".");
    for (const char* pattern : {"*.uxx", "*.ini"}) {
        // A file that stays (read-only, held open, a folder) is no error here.
        for (const std::string& name : findEntries(pattern)) deleteFile(name);
    }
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

}  // namespace toravell
