#include "transfer/custom_maps_folder.h"

#include "forms/error.h"
#include "platform/files/folders.h"
#include "translation/translation.h"

namespace toravell {

void makeCustomMapsFolder(const std::string& folder) {
    const Status made = createFolderPath(folder);
    if (made.ok) return;
    // TRANSLATORS: %2 is the system's reason, without its full stop.
    throw Error(fill(tr("The custom maps folder %1 is missing and could not be created: %2"), folder,
                     withoutFullStop(made.reason)));
}

}  // namespace toravell
