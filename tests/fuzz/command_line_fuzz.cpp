// A Windows command line, as a shortcut, a task or a script may hold anything:
// cutting it into arguments and parsing them must not fail, every argument
// comes from the line, and a Cache folder never keeps a quote, which no Windows
// file name holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/command_line.h"
#include "platform/console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments = toravell::splitWindowsCommandLine(line);
    if (arguments.empty()) std::abort();  // the program's name, if empty
    std::size_t bytes = 0;
    for (const std::string& a : arguments) bytes += a.size();
    if (bytes > size) std::abort();
    arguments.erase(arguments.begin());
    const toravell::CommandLine command = toravell::parseCommandLine(arguments, true);
    if (command.cacheFolder && command.cacheFolder->find('"') != std::string::npos) std::abort();
    if (command.mode == toravell::CommandLine::Mode::Wrong && command.problem.empty()) std::abort();
    return 0;
}
