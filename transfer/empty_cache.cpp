// Emptying the Cache folder of its cache files and its index.
#include "app/tform1.h"
#include "transfer/install.h"

namespace toravell {

void TForm1::EmptyCacheFolder() {
    deleteCacheFiles();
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
