// The packages an install's maps need, installed in the installer's own copy
// batches beside the maps: the installer hands each map over once it is
// installed or found installed, and lets this place the packages' copies when
// it places its own. Headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/copying.h"
#include "transfer/install.h"
#include "transfer/installed_maps.h"

namespace toravell {

class PackageFinder;

class PackageInstaller {
public:
    PackageInstaller(InstallReport& report, const InstallOptions& options);
    ~PackageInstaller();

    // Follows what the map (its cache file) needs, and adds to `batch` a copy of
    // each package the Cache folder holds that is not installed in `folder`
    // yet; the bytes added.
    std::int64_t add(const CachedMap& map, const std::string& folder, CopyBatch& batch);
    // Whether copies of this batch wait to be placed.
    bool waiting() const { return !pending_.empty(); }
    // After the batch's flush: each flushed copy in place (an older file of its
    // name to the trash first). The indexes in report.copies of the placed
    // copies, which count as on the disk once the batch's folder entries are.
    std::vector<std::size_t> place(CopyBatch& batch, const std::vector<Status>& flushed);

private:
    struct Pending {
        std::size_t outcome;
        std::size_t copy;
        std::string key;
        FileSnapshot cacheFile;
        bool replacesFile;
    };

    void outcome(const std::string& name, const std::string& mapName, std::string destination, PackageResult result,
                 std::string reason = {});

    InstallReport& report_;
    const InstallOptions& options_;
    std::string folder_;
    std::unique_ptr<PackageFinder> finder_;
    std::optional<InstalledFiles> installed_;  // of folder_
    std::set<std::string> reached_;  // folded names, in the present folder: each package once
    std::vector<Pending> pending_;
};

}  // namespace toravell
