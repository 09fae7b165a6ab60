/*
 * Runs automaticMnemonics over a table of caption lists; captions are served in order, so an
 * earlier one keeps a letter or digit from those after it.
 */
#include "forms/mnemonics.h"

#include <gtest/gtest.h>

namespace toravell {
namespace {

TEST(Mnemonics, EachCaptionTakesItsFirstLetterNotYetTaken) {
    struct Case {
        const char* name;
        std::vector<std::string> captions;
        // One byte offset per caption, in the same order: in "  (x) Options" the x is at 3, after
        // two spaces and a bracket.
        std::vector<std::size_t> positions;
    };
    const Case cases[] = {
        {"the main window's one menu", {"Configuration"}, {0}},
        {"first letters differ", {"File", "Edit", "Help"}, {0, 0, 0}},
        {"a taken letter passes to the next", {"Configuration", "Cache"}, {0, 1}},
        {"case does not matter", {"cache", "Configuration", "COPY"}, {0, 1, 2}},
        {"spaces and signs are passed over", {"  (x) Options", "Open"}, {3, 0}},
        {"digits count as letters", {"3D", "3rd"}, {0, 1}},
        {"every letter taken", {"Ab", "Ba", "AB"}, {0, 0, kNoMnemonic}},
        {"empty caption", {"", "E"}, {kNoMnemonic, 0}},
        {"bytes above ASCII are no letters", {"\xC9t\xE9", "T"}, {1, kNoMnemonic}},
    };
    for (const Case& c : cases) {
        // A mismatch does not stop the loop, so the name tells which case failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(automaticMnemonics(c.captions), c.positions);
    }
}

}  // namespace
}  // namespace toravell
