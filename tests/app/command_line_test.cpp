// The command line, parsed.
#include "app/command_line.h"
#include "platform/console/console.h"

#include <gtest/gtest.h>

namespace toravell {
namespace {

using Mode = CommandLine::Mode;
using Strings = std::vector<std::string>;

// Feeds argument lists to parseCommandLine and compares the mode, folder, names and flags it gives
// back, row by row from tables. The optional second argument chooses the Windows reading, where a
// quote inside a folder ends it and the rest is split into further arguments; without it the quote
// is part of the name. The last test covers the step before, splitWindowsCommandLine, whose fourth
// row yields just the kind of argument that this reading takes apart.
TEST(CommandLine, TakesGnuStyleOptions) {
    struct Case {
        Strings arguments;
        Mode mode;
        const char* cache;  // null: none
        bool empty;
        Strings names;
    };
    // Names may stand before or after --install, and after "--" even "--odd-name" is a name. The
    // last row gives --cache x before --version and still expects no folder: help and version drop
    // what was read before them.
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
        {{"--version"}, Mode::Version, nullptr, false, {}},
        // --help and --version win over whatever follows them.
        {{"-h", "--bogus"}, Mode::Help, nullptr, false, {}},
        {{"--help", "--version"}, Mode::Help, nullptr, false, {}},
        {{"--list", "--cache", "x", "--version", "--list", "DM-A"}, Mode::Version, nullptr, false, {}},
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
    // The last row is a folder that ends at its first character, the quote, so it is as empty as
    // "--cache=" and is refused like it.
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
        {"--bogus", "--help"},  // what comes before --help still counts
        {"--cache="},
        {"--cache", "\" --list"},
    };
    for (const Strings& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        // With false the last row would be a folder literally named by that text, and so would not
        // be refused.
        const CommandLine parsed = parseCommandLine(arguments, true);
        EXPECT_EQ(parsed.mode, Mode::Wrong);
        EXPECT_FALSE(parsed.problem.empty());
    }
}

// "C:\Cache\" in a command line reaches the program as `C:\Cache" ...rest`: the
// backslash kept the quote. A scheduled task with a copied folder path must
// still run its mode, not fall back to the windows.
TEST(CommandLine, EndsAFolderAtAQuoteAndReadsTheRestAsArguments) {
    struct Case {
        Strings arguments;
        Mode mode;
        const char* cache;
        bool empty;
        Strings names;
    };
    // In the third row the folder ends at the quote, the rest splits at spaces and the tab into
    // --install, --empty and DM-A, and these go before the next argument, CTF-B; hence the names
    // DM-A, CTF-B in that order.
    const Case cases[] = {
        {{"--cache", "C:\\Games\\Cache\" --install-all"}, Mode::InstallAll, "C:\\Games\\Cache", false, {}},
        {{"--cache=C:\\Games\\Cache\" --list"}, Mode::List, "C:\\Games\\Cache", false, {}},
        {{"--cache", "C:\\Cache\"  --install\t--empty DM-A", "CTF-B"}, Mode::Install, "C:\\Cache", true, {"DM-A", "CTF-B"}},
        {{"--cache", "C:\\Cache\""}, Mode::Windows, "C:\\Cache", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine parsed = parseCommandLine(c.arguments, true);
        ASSERT_EQ(parsed.mode, c.mode) << parsed.problem;
        // A missing folder then shows as "(none)" in the failure, where reading the empty optional
        // would be undefined.
        EXPECT_EQ(parsed.cacheFolder.value_or("(none)"), c.cache);
        EXPECT_EQ(parsed.emptyAfter, c.empty);
        EXPECT_EQ(parsed.names, c.names);
        EXPECT_FALSE(parsed.plainCacheFolder);  // not what a user types for the windows
    }
    // Elsewhere a folder's name may hold a quote.
    const CommandLine posix = parseCommandLine({"--cache", "/games/\"odd\" --list"}, false);
    // The whole argument is the folder's name, so its "--list" is no option and the mode stays
    // Windows.
    EXPECT_EQ(posix.mode, Mode::Windows);
    EXPECT_EQ(posix.cacheFolder.value_or("(none)"), "/games/\"odd\" --list");
}

// Only a bare --cache DIR may end in a box; anything more is a script's.
TEST(CommandLine, TellsAPlainCacheFolderFromAnythingMore) {
    // No arguments at all count as plain too, while a bare "--" before or after the folder already
    // makes it a script's.
    const struct {
        Strings arguments;
        bool plain;
    } cases[] = {
        {{}, true},
        {{"--cache", "C:\\Cache"}, true},
        {{"--cache=/games/Cache"}, true},
        {{"--cache", "x", "--"}, false},
        {{"--", "--cache", "x"}, false},
        {{"--list"}, false},
        {{"--cache", "x", "--list"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(parseCommandLine(c.arguments).plainCacheFolder, c.plain);
    }
}

TEST(CommandLine, SplitsAWindowsCommandLineAsTheRuntimeDoes) {
    // Backslashes count only before a quote: there each pair gives one, and an odd one left over
    // makes the quote literal. So two and a quote give one backslash and open a quoted part, three
    // give a backslash and a quote, and a\b\\c stays as it is. Inside quotes a doubled quote gives
    // one quote, and "" alone is an empty argument. In the fourth row the folder's closing quote
    // is escaped, so the argument runs to the end of the line.
    const struct {
        const char* line;
        Strings arguments;
    } cases[] = {
        {"toravell.exe", {"toravell.exe"}},
        {"\"C:\\Program Files\\Toravell\\toravell.exe\" --list", {"C:\\Program Files\\Toravell\\toravell.exe", "--list"}},
        {"t  --cache \"C:\\My Games\\Cache\"\t--list  ", {"t", "--cache", "C:\\My Games\\Cache", "--list"}},
        {"t --cache \"C:\\Cache\\\" --install-all", {"t", "--cache", "C:\\Cache\" --install-all"}},
        {"t a\\\\\"b c\" d", {"t", "a\\b c", "d"}},
        {"t a\\\\\\\"b", {"t", "a\\\"b"}},
        {"t a\\b\\\\c", {"t", "a\\b\\\\c"}},
        {"t \"a\"\"b\" \"\"", {"t", "a\"b", ""}},
        {"t --install \"DM-日本\" Łódź", {"t", "--install", "DM-日本", "Łódź"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(splitWindowsCommandLine(c.line), c.arguments);
    }
}

}  // namespace
}  // namespace toravell
