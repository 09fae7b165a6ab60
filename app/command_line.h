// The program's command line: GNU-style options, the same on every system.
// Headless: parsing only; app/toravell.cpp runs what it asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace toravell {

struct CommandLine {
    enum class Mode {
        Windows,     // no mode asked for: the windows
        List,        // --list
        Install,     // --install NAME...
        InstallAll,  // --install-all
        Needs,       // --needs NAME
        Help,        // --help
        Version,     // --version
        Wrong,       // an unknown option or a combination that means nothing
    };
    Mode mode = Mode::Windows;
    std::optional<std::string> cacheFolder;  // --cache DIR
    bool emptyAfter = false;                 // --empty
    std::vector<std::string> names;          // the maps of --install, the one of --needs
    std::string problem;                     // what was wrong, for Mode::Wrong
    // Nothing but --cache DIR (or nothing): the one command line whose problems
    // the windows may show in a box. Any other is a script's, whose problems go
    // to standard error: a box would wait for a click no one gives.
    bool plainCacheFolder = false;
};

// Parses the arguments after the program's name. --help and --version win over
// whatever follows them. With `windowsQuoting`, a folder given as "C:\Cache\"
// reaches us, by the Windows rule that a backslash before a quote keeps the
// quote, as `C:\Cache" --list` with the rest of the line: no Windows file name
// holds a '"', so an option's value ends there and what follows is read as
// further arguments. Elsewhere a name may hold one, and a value is kept whole.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool windowsQuoting = kWindowsQuoting);

// The usage line, shown after a wrong command line.
std::string usageText();
// The usage line and what each option does: --help.
std::string helpText();

}  // namespace toravell
