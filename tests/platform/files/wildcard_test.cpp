/*
 * Checks that a pattern must cover the whole name, without regard to case, with * standing for a
 * run of characters, even an empty one, and ? for one.
 */
#include "platform/files/wildcard.h"

#include <gtest/gtest.h>

namespace toravell {
namespace {

TEST(Wildcard, MatchesLikeAFileSearch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // In "aXbYbZc" one * has to take in a b as well, and "ini" fails because the pattern's dot is
    // required.
    const Case cases[] = {
        {"*.uxx", "abc.uxx", true},   {"*.uxx", "ABC.UXX", true},    {"*.uxx", ".uxx", true},
        {"*.uxx", "abc.uxxx", false}, {"*.uxx", "abc.ux", false},    {"*.uxx", "abc.uxx.bak", false},
        {"*.uxx", "a.b.uxx", true},   {"*.ini", "Cache.ini", true},  {"*.ini", "quillane.zq", false},
        {"*.ini", "ini", false},      {"?.ini", "a.ini", true},      {"?.ini", "ab.ini", false},
        {"*", "", true},              {"a*b*c", "aXbYbZc", true},    {"a*b*c", "aXbYbZ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches);
    }
}

}  // namespace
}  // namespace toravell
