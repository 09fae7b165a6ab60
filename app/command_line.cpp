#include "app/command_line.h"

namespace toravell {

namespace {

CommandLine wrong(std::string problem) {
    CommandLine c;
    c.mode = CommandLine::Mode::Wrong;
    c.problem = std::move(problem);
    return c;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    using Mode = CommandLine::Mode;
    CommandLine c;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (optionsEnded || a.empty() || a.front() != '-' || a == "-") {
            c.names.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "--cache" || a.rfind("--cache=", 0) == 0) {
            if (c.cacheFolder) return wrong("--cache is given twice");
            if (a == "--cache") {
                if (i + 1 == arguments.size()) return wrong("--cache needs a folder");
                c.cacheFolder = arguments[++i];
            } else {
                c.cacheFolder = a.substr(8);
            }
        } else if (a == "--empty") {
            c.emptyAfter = true;
        } else {
            static const struct {
                const char* option;
                Mode mode;
            } modes[] = {{"--list", Mode::List},         {"--install", Mode::Install}, {"--install-all", Mode::InstallAll},
                         {"--help", Mode::Help},         {"-h", Mode::Help},           {"--version", Mode::Version}};
            bool known = false;
            for (const auto& m : modes) {
                if (a != m.option) continue;
                known = true;
                if (c.mode != Mode::Windows && c.mode != m.mode) return wrong(a + " cannot go with another mode");
                c.mode = m.mode;
            }
            if (!known) return wrong("unknown option " + a);
        }
    }
    if (c.mode == Mode::Help || c.mode == Mode::Version) return c;
    if (c.mode == Mode::Install && c.names.empty()) return wrong("--install needs the names of the maps to install");
    if (c.mode != Mode::Install && !c.names.empty()) return wrong("unexpected argument " + c.names.front());
    if (c.emptyAfter && c.mode != Mode::Install && c.mode != Mode::InstallAll)
        return wrong("--empty goes with --install or --install-all");
    return c;
}

std::string usageText() {
    return "Usage: toravell [--cache DIR] [--list | --install-all [--empty] | --install [--empty] NAME...]\n";
}

std::string helpText() {
    return usageText() +
           "\n"
           "Without a mode, Toravell opens its window. It works in the game's Cache folder: the\n"
           "working folder when it is one, otherwise the newest one found in the usual places.\n"
           "\n"
           "  --cache DIR     use DIR as the Cache folder\n"
           "  --list          print the maps of Cache.ini, one a line\n"
           "  --install-all   install every map into the custom maps folder saved in the settings\n"
           "  --install NAME  install the maps of these names\n"
           "  --empty         after every map was installed, empty the Cache folder\n"
           "  --help          print this text\n"
           "  --version       print the version\n"
           "\n"
           "Exit code: 0 when everything was done, 1 when a map was not installed or there is\n"
           "no readable Cache.ini, 2 for a wrong command line or a --cache DIR that is no folder.\n";
}

}  // namespace toravell
