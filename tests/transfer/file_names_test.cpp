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
    const Case cases[] = {
        {"DM-Arena", true},         {"CTF-Keep v2 (final)", true}, {"", true},  // an empty key names ".uxx"
        {"DM-Arena=2", true},       {"..DM", true},                {"DM-\xE9t\xE9", true},
        {".", false},               {"..", false},                 {"..\\DM-Evil", false},
        {"../DM-Evil", false},      {"sub/DM", false},             {"C:DM", false},
        {"DM-\tTab", false},        {"DM-\x7F", false},            {"DM-\0"s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(isPlainFileName(c.name), c.plain);
    }
}

}  // namespace
}  // namespace toravell
