#include "translation/translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toravell {
namespace {

TEST(Placeholders, AreFilledInOnePassInAnyOrder) {
    struct Case {
        std::string pattern;
        std::vector<std::string> arguments;
        std::string text;
    };
    const Case cases[] = {
        {"Copy %1 to %2", {"DM-Deck", "CustomMaps"}, "Copy DM-Deck to CustomMaps"},
        {"Nach %2 kopieren: %1", {"DM-Deck", "CustomMaps"}, "Nach CustomMaps kopieren: DM-Deck"},
        {"%1 and %1 again", {"x"}, "x and x again"},
        {"%1%2", {"a", "b"}, "ab"},
        {"No placeholder", {"unused"}, "No placeholder"},
        {"", {"a"}, ""},
        // An argument's own text is never read for placeholders: a map name
        // may hold anything.
        {"Installing %1 into %2", {"%2", "C:\\%1"}, "Installing %2 into C:\\%1"},
        // A missing argument leaves its placeholder as it was.
        {"%1 of %3", {"one", "two"}, "one of %3"},
        {"%1 of %2", {}, "%1 of %2"},
        // Two digits make one number, as gettext's check reads them.
        {"%10 items", {"a"}, "%10 items"},
        {"%10 items", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten items"},
        {"%100", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten0"},
        // % followed by anything else is plain text; %% is no escape.
        {"100% done, %1", {"ok"}, "100% done, ok"},
        {"50%", {"x"}, "50%"},
        {"%0 and %a and %", {"x"}, "%0 and %a and %"},
        {"%%", {"x"}, "%%"},
        {"%%1", {"x"}, "%x"},
        {"%L1", {"x"}, "%L1"},
        {"Über %1 – ✓", {"Ärger"}, "Über Ärger – ✓"},  // UTF-8 bytes pass as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<std::string_view> arguments(c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(fillPlaceholders(c.pattern, arguments), c.text);
    }
}

TEST(Placeholders, TakeTextsAndWholeNumbers) {
    const std::string name = "DM-Deck";
    const char* folder = "CustomMaps";
    EXPECT_EQ(fill("%1 maps, %2 of %3 in %4, %5", 12, name, folder, std::string_view("view"), std::size_t{0}),
              "12 maps, DM-Deck of CustomMaps in view, 0");
    EXPECT_EQ(fill("%1 and %2", -3, 18446744073709551615ull), "-3 and 18446744073709551615");
}

// Without startTranslations (as in every other test) a lookup gives the
// program's English byte for byte.
TEST(Lookups, GiveTheEnglishUnchangedBeforeALanguageIsChosen) {
    const char* const texts[] = {
        "Empty Cache folder after installing",
        "Cache folder...",
        "  spaces kept  \n",
        "Ends in \xE9",  // bytes that are not UTF-8 pass too
        "100% %1 %%",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tr(text), text);
        EXPECT_EQ(trc("menu", text), text);
    }
    EXPECT_EQ(tr(""), "");
    EXPECT_EQ(tr(NC_("menu", "Open")), "Open");
    EXPECT_EQ(tr(N_("Tick all")), "Tick all");
    EXPECT_EQ(trn("%1 map", "%1 maps", 1), "%1 map");
    EXPECT_EQ(trn("%1 map", "%1 maps", 0), "%1 maps");
    EXPECT_EQ(trn("%1 map", "%1 maps", 2), "%1 maps");
    EXPECT_EQ(fill(trn("%1 map", "%1 maps", 21), 21), "21 maps");
}

}  // namespace
}  // namespace toravell
