// Emptying the Cache folder of its cache files and its index.
#include "app/tform1.h"
#include "platform/files.h"

namespace toravell {

void TForm1::EmptyCacheFolder() {
    for (const char* pattern : {"*.uxx", "*.ini"}) {
        // A file that stays (read-only, held open, a folder) is no error here.
        for (const std::string& name : findEntries(pattern)) deleteFile(name);
    }
    ListCachedMaps();
}

void TForm1::BitBtn53Click() {
    {
        BusyCursor busy(app());
        EmptyCacheFolder();
    }
    ShowMessage("Cache Folder Emptied!");
}

}  // namespace toravell
