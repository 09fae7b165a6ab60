#include "transfer/install.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/cache_folder.h"
#include "config/settings_file.h"
#include "forms/error.h"
#include "translation/translation.h"
#include "platform/trash/trash.h"
#include "platform/files/wildcard.h"
#include "transfer/custom_maps_folder.h"
#include "transfer/file_names.h"
#include "transfer/install_packages.h"
#include "transfer/installed_maps.h"

namespace toravell {

bool InstallReport::allInstalled() const {
    return !stopped && std::all_of(outcomes.begin(), outcomes.end(), [](const MapOutcome& o) { return o.ok(); });
}

std::vector<MapOutcome> InstallReport::failed() const {
    std::vector<MapOutcome> failed;
    std::copy_if(outcomes.begin(), outcomes.end(), std::back_inserter(failed), [](const MapOutcome& o) { return !o.ok(); });
    return failed;
}

std::size_t InstallReport::count(MapResult result) const {
    return static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [&](const MapOutcome& o) { return o.result == result; }));
}

namespace {

// Whether the map's cache file is still in the working folder, under its name in
// any letter case, as the system finds it.
bool cacheFileExists(const std::string& key) {
    return findEntryNamed(".", key + ".uxx", [](const std::string& entry) { return entryKind(entry) != EntryKind::Missing; });
}

// Why a map whose key or name in the index is no plain file name is not installed.
std::string keyProblemText(NameProblem problem) {
    switch (problem) {
        case NameProblem::FolderName: return tr("Its key in Cache.ini is \".\" or \"..\", which name folders.");
        case NameProblem::FolderSeparator: return tr("Its key in Cache.ini holds a folder separator or a drive colon.");
        case NameProblem::ControlCharacter: return tr("Its key in Cache.ini holds a control character.");
        case NameProblem::WindowsCharacter:
            return tr("Its key in Cache.ini holds a character that Windows does not allow in file names.");
        case NameProblem::DeviceName:
            return tr("Its key in Cache.ini is the name of a device on Windows, not of a file.");
    }
    return {};
}

std::string nameProblemText(NameProblem problem) {
    switch (problem) {
        case NameProblem::FolderName: return tr("Its name in Cache.ini is \".\" or \"..\", which name folders.");
        case NameProblem::FolderSeparator:
            return tr("Its name in Cache.ini holds a folder separator or a drive colon.");
        case NameProblem::ControlCharacter: return tr("Its name in Cache.ini holds a control character.");
        case NameProblem::WindowsCharacter:
            return tr("Its name in Cache.ini holds a character that Windows does not allow in file names.");
        case NameProblem::DeviceName:
            return tr("Its name in Cache.ini is the name of a device on Windows, not of a file.");
    }
    return {};
}

// Copies go to the disk a batch at a time: one wait for the disk for many maps,
// while a stop waits for at most one batch to reach the disk, and a kill loses
// at most one batch of copying.
constexpr std::size_t kBatchMaps = 4096;
constexpr std::int64_t kBatchBytes = std::int64_t{64} << 20;
constexpr auto kBatchTime = std::chrono::milliseconds(100);

// For the tests of the windows: a pause after each map, so that an install of
// a few thousand maps lasts long enough on any machine to be watched and
// stopped. Set by nothing but those tests.
std::chrono::milliseconds testPausePerMap() {
    static const std::chrono::milliseconds pause = [] {
        const char* asked = std::getenv("TORAVELL_TEST_PAUSE_PER_MAP_MS");
        return std::chrono::milliseconds(asked != nullptr ? std::strtol(asked, nullptr, 10) : 0);
    }();
    return pause;
}

class Installer {
public:
    Installer(InstallReport& report, const InstallOptions& options, const WorkSteps& work)
        : report_(report), options_(options), work_(work) {}

    void install(const std::vector<CachedMap>& maps) {
        const std::vector<bool> older = olderVersions(maps);
        try {
            for (std::size_t i = 0; i < maps.size(); ++i) {
                if (work_.stopped()) {
                    report_.stopped = true;
                    break;
                }
                work_.report(i, maps.size(), maps[i].mapName);
                if (older[i]) {
                    outcome(maps[i], "", MapResult::OlderVersion, maps[i].key + ".uxx");
                } else {
                    installOne(maps[i]);
                    installNeeds(maps[i]);
                }
                if (testPausePerMap().count() > 0) std::this_thread::sleep_for(testPausePerMap());
                if (pending_.size() >= kBatchMaps || batchBytes_ >= kBatchBytes ||
                    ((!pending_.empty() || packages_.waiting()) &&
                     std::chrono::steady_clock::now() - batchStart_ >= kBatchTime))
                    commit();
            }
        } catch (...) {
            // The maps copied so far still take their places before the error is told.
            commit();
            throw;
        }
        // Also after a stop: what was copied is installed, and reported.
        commit();
    }

private:
    // Of several lines that name one map (an update the game downloaded beside
    // the version it had), the one whose cache file is there and newest is the
    // map (a tie: the later line); the others are its older versions. Names are
    // one map in any letter case, as the game finds its file.
    static std::vector<bool> olderVersions(const std::vector<CachedMap>& maps) {
        std::unordered_map<std::string, std::vector<std::size_t>> lines;
        for (std::size_t i = 0; i < maps.size(); ++i) lines[foldedName(fileNameKey(maps[i].mapName))].push_back(i);
        std::vector<bool> older(maps.size(), false);
        for (const auto& [name, found] : lines) {
            if (found.size() < 2) continue;
            std::size_t newest = found.back();
            std::optional<std::int64_t> newestTime;
            for (std::size_t i : found) {
                const std::optional<std::int64_t> time =
                    fileNameProblem(maps[i].key) ? std::nullopt : modificationTime(".", maps[i].key + ".uxx");
                if (time && (!newestTime || *time >= *newestTime)) {
                    newest = i;
                    newestTime = time;
                }
            }
            for (std::size_t i : found) older[i] = i != newest;
        }
        return older;
    }

    struct Pending {
        std::size_t outcome;
        std::size_t copy;
        std::string key;
        FileSnapshot cacheFile;
        bool replacesFile;
    };

    // The packages the map needs, once it is installed or found installed.
    void installNeeds(const CachedMap& map) {
        const MapOutcome& last = report_.outcomes.back();
        if (!last.ok() || last.result == MapResult::Skipped) return;  // installOne reports every map
        if (pending_.empty() && !packages_.waiting()) batchStart_ = std::chrono::steady_clock::now();
        batchBytes_ += packages_.add(map, madeFolder_, *batch_);
    }

    void outcome(const CachedMap& map, std::string destination, MapResult result, std::string reason = {}) {
        report_.outcomes.push_back({map.mapName, std::move(destination), result, std::move(reason)});
    }

    // The custom maps folder as the settings file says it now: the file is the
    // only keeper of the setting, read again whenever it changed.
    const std::string& customMapsFolder() {
        const std::optional<FileSnapshot> now = snapshotOf(kSettingsFileName, true);
        if (!folderRead_ || !now || now != settingsSeen_) {
            folder_ = ReadCustomMapsFolder();
            settingsSeen_ = now;
            folderRead_ = true;
        }
        if (!isAbsolutePath(folder_))
            throw Error(tr("No custom maps folder is set. Choose one in Configuration > Options."));
        return folder_;
    }

    void installOne(const CachedMap& map) {
        const std::string folder = customMapsFolder();
        if (const std::optional<NameProblem> problem = fileNameProblem(map.key))
            return outcome(map, "", MapResult::NotInstalled, keyProblemText(*problem));
        if (const std::optional<NameProblem> problem = fileNameProblem(map.mapName))
            return outcome(map, "", MapResult::NotInstalled, nameProblemText(*problem));
        // The whole path of folders once, not for every map.
        if (folder != madeFolder_) {
            makeCustomMapsFolder(folder);  // or an error that names the folder
            // Also when every map is installed already and nothing is copied.
            removeLeftoverTemporaries(folder);
            madeFolder_ = folder;
            installed_.emplace(folder);
        }
        std::string destination = installed_->pathOf(mapFileName(map.mapName));

        // A later map whose destination is one this install took (the same name as
        // the system or the game under Wine compares names, or the same file under
        // another name) would overwrite a map installed a moment ago.
        const std::optional<FileSnapshot> existing = snapshotOf(destination);
        if (!takenNames_.insert(foldedName(fileNameKey(destination))).second ||
            (existing && !takenFiles_.insert({existing->identity.volume, existing->identity.file}).second))
            return outcome(map, destination, MapResult::NotInstalled, tr("Another ticked map has the same name."));

        const std::string source = map.key + ".uxx";
        SnapshotPair seen;
        if (existing && isInstalledCopy(source, destination, &seen)) {
            report_.copies.push_back({map.key, map.mapName, seen.first, destination, seen.second, false});
            return outcome(map, std::move(destination), MapResult::AlreadyInstalled);
        }
        FileSnapshot copied;
        if (const Status added = batch_->add(source, destination, &copied); !added.ok) {
            if (options_.skipMissing && !cacheFileExists(map.key))
                return outcome(map, std::move(destination), MapResult::Skipped, tr("Its cache file is gone."));
            return outcome(map, std::move(destination), MapResult::NotInstalled, added.reason);
        }
        if (pending_.empty()) batchStart_ = std::chrono::steady_clock::now();
        pending_.push_back({report_.outcomes.size(), batch_->size() - 1, map.key, copied, existing.has_value()});
        batchBytes_ += copied.state.size;
        outcome(map, std::move(destination), MapResult::Installed);  // once it is in place
    }

    // Puts the batch's copies on the disk, then in place, then their folder
    // entries on the disk.
    void commit() {
        if (pending_.empty() && !packages_.waiting()) return;
        const std::vector<Status> flushed = batch_->flush();
        std::vector<std::size_t> placed;
        for (const Pending& p : pending_) {
            MapOutcome& o = report_.outcomes[p.outcome];
            if (!flushed[p.copy].ok) {
                fail(o, flushed[p.copy].reason);
                continue;
            }
            // A file of the map's name with other bytes may be the player's own
            // (an edited map): it goes to the trash, never overwritten.
            if (p.replacesFile && entryKind(o.destination) == EntryKind::File) {
                if (const Status trashed = keepInTrash(o.destination); !trashed.ok) {
                    // TRANSLATORS: %2 is why the trash did not take the file, a whole sentence.
                    fail(o, fill(tr("A different file %1 is there, and stays, since the trash did not take it: %2"),
                                 baseName(o.destination), trashed.reason));
                    continue;
                }
                o.replacedToTrash = true;
            }
            if (const Status s = batch_->place(p.copy); !s.ok) {
                fail(o, s.reason);
                continue;
            }
            placed.push_back(report_.copies.size());
            // What emptying relies on, looked at only when it follows.
            const FileSnapshot installed =
                options_.emptyAfter ? batch_->placedSnapshot(p.copy).value_or(FileSnapshot{}) : FileSnapshot{};
            report_.copies.push_back({p.key, o.mapName, p.cacheFile, o.destination, installed, false});
        }
        for (std::size_t k : packages_.place(*batch_, flushed)) placed.push_back(k);
        // A map counts as on the disk only with its folder entry.
        const bool durable = batch_->finish().ok;
        for (std::size_t k : placed) report_.copies[k].durable = durable;
        newBatch();
    }

    void fail(MapOutcome& o, std::string reason) {
        o.result = MapResult::NotInstalled;
        o.reason = std::move(reason);
    }

    void newBatch() {
        batch_ = std::make_unique<CopyBatch>();  // the old one removes its temporaries
        pending_.clear();
        batchBytes_ = 0;
    }

    InstallReport& report_;
    const InstallOptions& options_;
    const WorkSteps& work_;
    std::unique_ptr<CopyBatch> batch_ = std::make_unique<CopyBatch>();
    PackageInstaller packages_{report_, options_};
    std::vector<Pending> pending_;
    std::int64_t batchBytes_ = 0;
    std::chrono::steady_clock::time_point batchStart_;
    std::string madeFolder_;
    std::optional<InstalledFiles> installed_;  // of madeFolder_
    std::string folder_;
    bool folderRead_ = false;
    std::optional<FileSnapshot> settingsSeen_;
    std::unordered_set<std::string> takenNames_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> takenFiles_;
};

}  // namespace

InstallReport installMaps(const std::vector<CachedMap>& maps, const InstallOptions& options, const WorkSteps& work) {
    InstallReport report;
    Installer(report, options, work).install(maps);
    if (options.emptyAfter && report.allInstalled()) {
        if (!isCacheFolder("."))
            // TRANSLATORS: %1 is the sentence that says which folder is not the Cache folder.
            throw Error(fill(report.outcomes.empty() ? tr("Nothing was deleted: %1.")
                                                     : tr("The maps were installed, but nothing was deleted: %1."),
                             notTheCacheFolderText(".")));
        report.emptying = options.empty(report.copies, work);
    }
    return report;
}

std::string notInstalledText(const std::vector<MapOutcome>& failed, bool cacheKept) {
    std::string text = trn("This map was not installed:", "These maps were not installed:", failed.size());
    for (const MapOutcome& f : failed) text += "\n" + withFullStop(nameAndReason(f.mapName, f.reason));
    if (cacheKept) text += "\n" + tr("The Cache folder was kept, so the maps are still in it.");
    return text;
}

}  // namespace toravell
