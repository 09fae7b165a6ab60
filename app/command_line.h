// The program's command line: GNU-style options, the same on every system.
// Headless: parsing only; app/toravell.cpp runs what it asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace toravell {

struct CommandLine {
    enum class Mode {
        Windows,     // no mode asked for: the windows
        List,        // --list
        Install,     // --install NAME...
        InstallAll,  // --install-all
        Help,        // --help
        Version,     // --version
        Wrong,       // an unknown option or a combination that means nothing
    };
    Mode mode = Mode::Windows;
    std::optional<std::string> cacheFolder;  // --cache DIR
    bool emptyAfter = false;                 // --empty
    std::vector<std::string> names;          // the maps of --install
    std::string problem;                     // what was wrong, for Mode::Wrong
};

// Parses the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage line, shown after a wrong command line.
std::string usageText();
// The usage line and what each option does: --help.
std::string helpText();

}  // namespace toravell
