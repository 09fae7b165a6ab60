/*
 * Cuts a Windows command line into arguments in one pass, with an index that only moves forward:
 * first the program's name, then the arguments.
 */
#include "platform/console/console.h"

namespace toravell {

std::vector<std::string> splitWindowsCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const auto blank = [&] { return line[i] == ' ' || line[i] == '\t'; };
    // The program's name takes no escapes.
    std::string program;
    if (i < line.size() && line[i] == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) program += line[i];
        if (i < line.size()) ++i;
    }
    for (; i < line.size() && !blank(); ++i) program += line[i];
    arguments.push_back(std::move(program));
    for (;;) {
        while (i < line.size() && blank()) ++i;
        if (i == line.size()) break;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !blank())) {
            // Counted before use, as their meaning depends on what follows: three and a quote give
            // one backslash and a literal quote, while those in C:\dir stay as they are.
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    // Adds one quote for the pair and leaves the quoting open; the second is
                    // skipped below.
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < line.size() && (quoted || !blank())) argument += line[i++];
            }
        }
        // Pushed even when empty, so a lone "" still counts as an argument.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

}  // namespace toravell
