// The custom maps folder before maps are copied into it. Headless.
#pragma once

#include <string>

namespace toravell {

// Creates every missing folder of the custom maps folder's path. Raises an
// error that names the folder when it is still missing afterwards, so that an
// install never reports a missing folder in the words of a missing cache file.
void makeCustomMapsFolder(const std::string& folder);

}  // namespace toravell
