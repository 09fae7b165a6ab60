// Emptying the Cache folder of its cache files and its index.
#include "app/tform1.h"
#include "translation/translation.h"
#include "transfer/cache_emptier.h"

namespace toravell {

EmptyReport TForm1::EmptyCacheFolder(const std::vector<InstalledCopy>& justInstalled, const WorkSteps& steps) {
    return emptyCacheFiles(justInstalled, steps);
}

void TForm1::BitBtn53Click() {
    EmptyReport report;
    runWork([&](const WorkSteps& steps) { report = EmptyCacheFolder({}, steps); });
    ListCachedMaps();
    MarkInstalledMaps();  // what stayed is listed again, with its marks
    if (app().terminated()) return;
    ShowMessage((report.emptied() ? tr("Cache Folder Emptied!") : stayedText(report)) + "\n" + emptyCountsText(report));
}

}  // namespace toravell
