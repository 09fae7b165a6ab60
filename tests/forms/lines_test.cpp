#include "forms/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toravell {
namespace {

TEST(Lines, EndAtEveryLineEndFormAndAtNul) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // last line without a line end
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},    // LF, then a lone CR
        {"a\0b\nc"s, {"a"}},          // NUL ends the text
        {"\0a"s, {}},
        {" a = b \t", {" a = b \t"}},  // nothing trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(splitLines(c.text), c.lines);
    }
}

}  // namespace
}  // namespace toravell
