#include "app/command_line.h"

#include "translation/translation.h"

namespace toravell {

namespace {

CommandLine wrong(std::string problem) {
    CommandLine c;
    c.mode = CommandLine::Mode::Wrong;
    c.problem = std::move(problem);
    return c;
}

// An option's value up to a '"', with what followed the quote put back as the
// arguments it would have been without the backslash that kept the quote.
std::string valueBeforeQuote(std::string value, std::vector<std::string>& arguments, std::size_t next, bool& split) {
    const std::size_t quote = value.find('"');
    if (quote == std::string::npos) return value;
    split = true;
    std::vector<std::string> rest;
    std::string piece;
    for (char ch : value.substr(quote + 1)) {
        if (ch == ' ' || ch == '\t') {
            if (!piece.empty()) rest.push_back(std::move(piece));
            piece.clear();
        } else if (ch != '"') {
            piece += ch;
        }
    }
    if (!piece.empty()) rest.push_back(std::move(piece));
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(next), rest.begin(), rest.end());
    value.resize(quote);
    return value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& given, bool windowsQuoting) {
    using Mode = CommandLine::Mode;
    std::vector<std::string> arguments = given;
    bool split = false;  // a value was ended at a quote
    CommandLine c;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string a = arguments[i];
        if (optionsEnded || a.empty() || a.front() != '-' || a == "-") {
            c.names.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "--cache" || a.rfind("--cache=", 0) == 0) {
            if (c.cacheFolder) return wrong(fill(tr("%1 is given twice"), "--cache"));
            if (a == "--cache") {
                if (i + 1 == arguments.size()) return wrong(fill(tr("%1 needs a folder"), "--cache"));
                ++i;
                c.cacheFolder = arguments[i];
            } else {
                c.cacheFolder = a.substr(8);
            }
            if (windowsQuoting) c.cacheFolder = valueBeforeQuote(*c.cacheFolder, arguments, i + 1, split);
            if (c.cacheFolder->empty()) return wrong(fill(tr("%1 needs a folder"), "--cache"));
        } else if (a == "--empty") {
            c.emptyAfter = true;
        } else {
            static const struct {
                const char* option;
                Mode mode;
            } modes[] = {{"--list", Mode::List},         {"--install", Mode::Install}, {"--install-all", Mode::InstallAll},
                         {"--needs", Mode::Needs},
                         {"--help", Mode::Help},         {"-h", Mode::Help},           {"--version", Mode::Version}};
            bool known = false;
            for (const auto& m : modes) {
                if (a != m.option) continue;
                known = true;
                if (m.mode == Mode::Help || m.mode == Mode::Version) {
                    // What follows is not looked at: "--help" added to any line helps.
                    CommandLine asked;
                    asked.mode = m.mode;
                    return asked;
                }
                if (c.mode != Mode::Windows && c.mode != m.mode)
                    return wrong(fill(tr("%1 cannot go with another mode"), a));
                c.mode = m.mode;
            }
            if (!known) return wrong(fill(tr("unknown option %1"), a));
        }
    }
    if (c.mode == Mode::Install && c.names.empty())
        return wrong(fill(tr("%1 needs the names of the maps to install"), "--install"));
    if (c.mode == Mode::Needs && c.names.size() != 1)
        return wrong(c.names.empty() ? fill(tr("%1 needs the name of a map"), "--needs")
                                     : fill(tr("unexpected argument %1"), c.names[1]));
    if (c.mode != Mode::Install && c.mode != Mode::Needs && !c.names.empty()) return wrong(fill(tr("unexpected argument %1"), c.names.front()));
    if (c.emptyAfter && c.mode != Mode::Install && c.mode != Mode::InstallAll)
        // TRANSLATORS: three options, as "--empty goes with --install or --install-all".
        return wrong(fill(tr("%1 goes with %2 or %3"), "--empty", "--install", "--install-all"));
    c.plainCacheFolder = c.mode == Mode::Windows && !split &&
                         (given.empty() || (given.size() == 2 && given[0] == "--cache") ||
                          (given.size() == 1 && given[0].rfind("--cache=", 0) == 0));
    return c;
}

std::string usageText() {
    // TRANSLATORS: %1 is the command's form, which stays as it is.
    return fill(tr("Usage: %1"),
                "toravell [--cache DIR] [--list | --install-all [--empty] | --install [--empty] [--] NAME... | "
                "--needs [--] NAME]") +
           "\n";
}

std::string helpText() {
    // Each option and what it does, the descriptions in one column; an option
    // too wide for its column has its description on the next line.
    constexpr std::size_t kColumn = 18;
    const struct {
        const char* option;
        std::string does;
    } options[] = {
        // TRANSLATORS: DIR is the folder given after --cache; keep the word DIR as it is.
        {"--cache DIR, --cache=DIR", tr("use DIR as the Cache folder")},
        {"--list", tr("print the maps of Cache.ini, one a line")},
        {"--install-all", tr("install every map into the custom maps folder saved in the settings")},
        {"--install NAME", tr("install the maps of these names")},
        {"--empty", tr("after every map was installed, empty the Cache folder")},
        // TRANSLATORS: "cache", "installed" and "absent" are printed as they are: keep them in English.
        {"--needs NAME", tr("print the packages the map needs, one a line, each with a tab and where it is:\n"
                            "\"cache\" and its cache file, \"installed\" and its file in the custom maps\n"
                            "folder, or \"absent\"; exit code 1 when the map cannot be read")},
        {"--", tr("what follows are map names, even those that begin with \"-\"")},
        {"-h, --help", tr("print this text (whatever follows it)")},
        {"--version", tr("print the version (whatever follows it)")},
    };
    std::string text = usageText() + "\n" +
                       tr("Without a mode, Toravell opens its window. It works in the game's Cache folder: the\n"
                          "working folder when it is one, otherwise the newest one found in the usual places.\n") +
                       "\n";
    for (const auto& o : options) {
        std::string line = std::string("  ") + o.option;
        line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
        // A description of several lines keeps its column on each.
        std::string does = o.does;
        for (std::size_t at = does.find('\n'); at != std::string::npos; at = does.find('\n', at + 1))
            does.insert(at + 1, std::string(kColumn, ' '));
        text += line + does + "\n";
    }
    text += "\n";
    // TRANSLATORS: %1 is the exit code of a run stopped by Ctrl+C. Keep each
    // line shorter than 85 characters; "--cache DIR" stays as it is.
    return text + fill(tr("Results go to standard output, problems to standard error.\n"
                          "Exit code: 0 when everything was done (also when Cache.ini lists no map to install);\n"
                          "1 when a map was not installed, a file stayed in the Cache folder, no Cache folder\n"
                          "or no readable Cache.ini was found, or the output could not be written; 2 for a\n"
                          "wrong command line or a --cache DIR that is not a Cache folder; %1 when Ctrl+C\n"
                          "stopped it (after the maps done so far, and without emptying the Cache folder).\n"),
                       kInterruptedExitCode);
}

}  // namespace toravell
