// The settings file with any content: the reader gives its first line by the
// line rule, or the list-index error when it holds none; a value without line
// ends survives a save and a read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/settings_file.h"
#include "forms/error.h"
#include "fuzz_folder.h"
#include "reference_lines.h"

using namespace toravell;
using fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::current_path(fuzz::makeScratchFolder("toravell-fuzz-settings"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    fuzz::writeFile(kSettingsFileName, content);
    check(CanOpenSettingsFile());
    const std::vector<std::string> lines = fuzz::referenceLines(content);
    std::string folder;
    try {
        folder = ReadCustomMapsFolder();
        check(!lines.empty() && folder == lines.front());
    } catch (const Error& e) {
        check(lines.empty() && std::string(e.what()) == "List index out of bounds (0)");
        return 0;
    }
    check(WriteCustomMapsFolder(folder).ok);
    check(fuzz::readFile(kSettingsFileName) == folder + "\r\n");
    check(ReadCustomMapsFolder() == folder);
    return 0;
}
