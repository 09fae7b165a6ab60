// Emptying the Cache folder of its cache files and its index.
#include "app/tform1.h"
#include "transfer/install.h"

namespace toravell {

EmptyReport TForm1::EmptyCacheFolder(const std::vector<InstalledCopy>& justInstalled) {
    const EmptyReport report = emptyCacheFiles(justInstalled);
    ListCachedMaps();
    MarkInstalledMaps();  // what stayed is listed again, with its marks
    return report;
}

void TForm1::BitBtn53Click() {
    EmptyReport report;
    {
        BusyCursor busy(app());
        report = EmptyCacheFolder();
    }
    ShowMessage(report.emptied() ? "Cache Folder Emptied!" : stayedText(report));
}

}  // namespace toravell
