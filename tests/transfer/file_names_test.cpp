/*
 * Checks which names may be used for a file inside a given folder, by running tables of names
 * through isPlainFileName for a yes or no and fileNameProblem for the reason; no file is touched.
 */
#include "transfer/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace toravell {
namespace {

TEST(FileNames, AcceptOnlyOnePlainNameInItsFolder) {
    using namespace std::string_literals;
    struct Case {
        std::string name;
        bool plain;
    };
    // The s suffix keeps the NUL in its name, which a plain literal would lose.
    const Case cases[] = {
        {"DM-Arena", true},         {"CTF-Keep v2 (final)", true}, {"", true},  // an empty key names ".uxx"
        {"DM-Arena=2", true},       {"..DM", true},                {"DM-\xE9t\xE9", true},
        {".", false},               {"..", false},                 {"..\\DM-Evil", false},
        {"../DM-Evil", false},      {"sub/DM", false},             {"C:DM", false},
        {"DM-\tTab", false},        {"DM-\x7F", false},            {"DM-\0"s, false},
        {"DM-What?", false},        {"DM-<Evil>", false},          {"DM-a|b", false},
        {"DM-*", false},            {"DM-\"Q\"", false},
    };
    for (const Case& c : cases) {
        // PrintToString escapes control characters and NUL, so a failing name can be read in the
        // log.
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(isPlainFileName(c.name), c.plain);
    }
}

TEST(FileNames, RefuseWindowsDeviceNamesWithAnyExtension) {
    // Each names a device on Windows, and under Wine, whatever follows its dot.
    for (const char* name : {"CON", "con", "PRN", "AUX", "NUL", "nul.txt", "COM1", "com9", "LPT1", "LPT0", "CON .x",
                             "CONIN$", "conout$", "COM\xC2\xB9", "LPT\xC2\xB3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileNameProblem(name), NameProblem::DeviceName);
    }
    // Near misses: a device name must fill the whole part before the dot, and COM or LPT takes
    // exactly one digit, so COM and COM10 are ordinary names.
    for (const char* name : {"CONSOLE", "NULL", "COM", "COM10", "LPT", "DM-CON", "CON-DM", "AUXILIARY"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fileNameProblem(name));
    }
}

}  // namespace
}  // namespace toravell
