// The command line, parsed.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace toravell {
namespace {

using Mode = CommandLine::Mode;
using Strings = std::vector<std::string>;

TEST(CommandLine, TakesGnuStyleOptions) {
    struct Case {
        Strings arguments;
        Mode mode;
        const char* cache;  // null: none
        bool empty;
        Strings names;
    };
    const Case cases[] = {
        {{}, Mode::Windows, nullptr, false, {}},
        {{"--cache", "/games/Cache"}, Mode::Windows, "/games/Cache", false, {}},
        {{"--cache=C:\\My Games\\Cache"}, Mode::Windows, "C:\\My Games\\Cache", false, {}},
        {{"--list"}, Mode::List, nullptr, false, {}},
        {{"--list", "--cache", "x"}, Mode::List, "x", false, {}},
        {{"--install-all"}, Mode::InstallAll, nullptr, false, {}},
        {{"--empty", "--install-all"}, Mode::InstallAll, nullptr, true, {}},
        {{"--install", "DM-A", "CTF-B"}, Mode::Install, nullptr, false, {"DM-A", "CTF-B"}},
        {{"DM-A", "--install", "--empty"}, Mode::Install, nullptr, true, {"DM-A"}},
        {{"--install", "--", "--odd-name", "-"}, Mode::Install, nullptr, false, {"--odd-name", "-"}},
        {{"--help"}, Mode::Help, nullptr, false, {}},
        {{"-h", "--bogus"}, Mode::Wrong, nullptr, false, {}},
        {{"--version"}, Mode::Version, nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine parsed = parseCommandLine(c.arguments);
        EXPECT_EQ(parsed.mode, c.mode) << parsed.problem;
        if (c.mode == Mode::Wrong) continue;
        EXPECT_EQ(parsed.cacheFolder.has_value(), c.cache != nullptr);
        if (c.cache) {
            EXPECT_EQ(*parsed.cacheFolder, c.cache);
        }
        EXPECT_EQ(parsed.emptyAfter, c.empty);
        EXPECT_EQ(parsed.names, c.names);
    }
}

TEST(CommandLine, RefusesWhatMeansNothing) {
    const Strings cases[] = {
        {"--bogus"},
        {"-x"},
        {"--cache"},
        {"--cache", "a", "--cache", "b"},
        {"--list", "--install-all"},
        {"--install"},
        {"--list", "DM-A"},
        {"DM-A"},
        {"--empty"},
        {"--list", "--empty"},
    };
    for (const Strings& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandLine parsed = parseCommandLine(arguments);
        EXPECT_EQ(parsed.mode, Mode::Wrong);
        EXPECT_FALSE(parsed.problem.empty());
    }
}

}  // namespace
}  // namespace toravell
