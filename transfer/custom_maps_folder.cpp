#include "transfer/custom_maps_folder.h"

#include "forms/error.h"
#include "platform/folders.h"

namespace toravell {

void makeCustomMapsFolder(const std::string& folder) {
    const Status made = createFolderPath(folder);
    if (made.ok) return;
    std::string why = made.reason;
    if (!why.empty() && why.back() == '.') why.pop_back();
    throw Error("The custom maps folder " + folder + " is missing and could not be created: " + why);
}

}  // namespace toravell
