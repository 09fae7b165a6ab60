// Reading Cache.ini into the map list and the key list.
#include <gtest/gtest.h>

#include "program.h"

namespace toravell {
namespace {

using CacheIndex = testkit::ProgramTest;
using Strings = std::vector<std::string>;

// Reads each line as an index of its own, then all of them as one file, so a passed-over line is
// also shown not to disturb its neighbours.
TEST_F(CacheIndex, ListsTheFourGameTypesAndPassesOverTheRest) {
    struct Case {
        std::string line;
        std::string map, key;  // no map: passed over
    };
    // The key ends at the first "=", and the text from there to the next "-" must be exactly DM,
    // CTF, VCTF or WAR. So "A6=DM-Arena=2" gives key A6 and map "DM-Arena=2", while "A5=DMX-Arena"
    // fails on the field DMX.
    const Case cases[] = {
        {"A1=DM-Arena", "DM-Arena", "A1"},
        {"A2=VCTF-Bridge", "VCTF-Bridge", "A2"},
        {"A9=WAR-Torlan", "WAR-Torlan", "A9"},
        {"A0=CTF-Coret", "CTF-Coret", "A0"},
        {"A3=dm-Arena", "", ""},  // case differs
        {"A4=DM", "", ""},        // no "-"
        {"A5=DMX-Arena", "", ""},
        {"A6=DM-Arena=2", "DM-Arena=2", "A6"},
        {"=CTF-Keep", "CTF-Keep", ""},
        {"A7 = DM-Arena", "", ""},  // the field is a space and DM
        {"A8=Pack-Extra", "", ""},
        {"[Cache]", "", ""},
        {"", "", ""},
        {"A10=-DM", "", ""},  // empty field
        {"A11=DM-", "DM-", "A11"},
    };
    write("quillane.zq", "/maps\r\n");
    // One start is enough, because ListCachedMaps reads the file again at each call.
    start();
    std::string index;
    Strings maps, keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write("Cache.ini", c.line + "\r\n");
        EXPECT_TRUE(form1().ListCachedMaps());
        EXPECT_EQ(mapList(), c.map.empty() ? Strings{} : Strings{c.map});
        EXPECT_EQ(keyList(), c.map.empty() ? Strings{} : Strings{c.key});
        index += c.line + "\r\n";
        // An empty map means passed over. An empty key doesn't: "=CTF-Keep" is listed and puts ""
        // into the key list, which keeps both lists in step row by row.
        if (!c.map.empty()) {
            maps.push_back(c.map);
            keys.push_back(c.key);
        }
    }
    write("Cache.ini", index);
    form1().ListCachedMaps();
    EXPECT_EQ(mapList(), maps);
    EXPECT_EQ(keyList(), keys);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CacheIndex, TakesKeysOfUpTo99Characters) {
    const std::string key99(99, 'K');
    // The second key has 100 characters, one over the limit, and its whole line is dropped rather
    // than cut short.
    write("Cache.ini", key99 + "=DM-Long\r\n" + key99 + "X=DM-TooLong\r\n");
    start();
    EXPECT_EQ(mapList(), Strings{"DM-Long"});
    EXPECT_EQ(keyList(), Strings{key99});
}

TEST_F(CacheIndex, GivesTheSameListsForEveryLineEnd) {
    const Strings lines = {"[Cache]", "a=DM-One", "b=Core-Stuff", "c=CTF-Two", "d=DM-One"};
    // A lone "\r" has to end a line just as "\n" and the pair do.
    for (const std::string& eol : std::initializer_list<std::string> {"\r\n", "\n", "\r"}) {
        for (const bool endAfterLast : {true, false}) {
            SCOPED_TRACE(::testing::PrintToString(eol) + (endAfterLast ? " after the last line" : ""));
            std::string index;
            for (const std::string& line : lines) index += line + eol;
            // Takes off exactly one line end, two characters for "\r\n" and one for the others, so
            // the last map has to be found at the end of the file.
            if (!endAfterLast) index.resize(index.size() - eol.size());
            write("Cache.ini", index);
            start();
            EXPECT_EQ(mapList(), (Strings{"DM-One", "CTF-Two", "DM-One"}));  // duplicates kept, in order
            // The two DM-One rows differ only by their keys, a and d, so the keys must follow the
            // same order as the maps. Key b is missing because Core is no game type.
            EXPECT_EQ(keyList(), (Strings{"a", "c", "d"}));
        }
    }
}

TEST_F(CacheIndex, EndsAtTheFirstNul) {
    using namespace std::string_literals;
    // The s suffix keeps the text behind the NUL; as a plain literal it would already end at DM-T.
    // The cut line still counts as a map, and the line after it is lost.
    write("Cache.ini", "a=DM-One\r\nb=DM-T\0wo\r\nc=DM-Three\r\n"s);
    start();
    EXPECT_EQ(mapList(), (Strings{"DM-One", "DM-T"}));
    // What the list does not show is said.
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), testkit::message("Cache.ini holds a NUL byte at line 2: what follows was not read."));
}

TEST_F(CacheIndex, FindsTheIndexWithoutRegardToCase) {
    // Matters on file systems that tell letter case apart, where opening "Cache.ini" directly
    // would not find this file.
    write("cache.INI", "a=DM-One\r\n");
    start();
    EXPECT_EQ(mapList(), Strings{"DM-One"});
}

TEST_F(CacheIndex, AnEmptyIndexListsNothingAndIsNoError) {
    for (const std::string& content : std::initializer_list<std::string> {"", "[Cache]\r\n"}) {
        SCOPED_TRACE(content);
        write("Cache.ini", content);
        write("quillane.zq", "/maps\r\n");
        start();
        // The result tells whether there was an index, not whether it held a map.
        EXPECT_TRUE(form1().ListCachedMaps());
        EXPECT_EQ(mapList(), Strings{});
        EXPECT_EQ(keyList(), Strings{});
        EXPECT_TRUE(form1().CheckListBox4.enabled);
        EXPECT_TRUE(form1().CheckBox2.enabled);
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(CacheIndex, WithoutAnIndexShowsOnlyTheDisabledNoMapsItem) {
    write("quillane.zq", "/maps\r\n");
    start();
    // Shown on purpose, so that the call has something to hide.
    form1().BitBtn1.visible = true;
    EXPECT_FALSE(form1().ListCachedMaps());
    EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
    EXPECT_EQ(keyList(), Strings{});
    EXPECT_FALSE(form1().CheckListBox4.enabled);
    EXPECT_FALSE(form1().BitBtn1.visible);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CacheIndex, ARefreshRebuildsBothListsAndKeepsAnEarlierDisable) {
    start();  // no index: the list is disabled
    write("Cache.ini", "a=DM-One\r\nb=DM-Two\r\n");
    EXPECT_TRUE(form1().ListCachedMaps());
    EXPECT_EQ(mapList(), (Strings{"DM-One", "DM-Two"}));
    // Finding maps does not enable the list again; the refresh only replaces the rows.
    EXPECT_FALSE(form1().CheckListBox4.enabled);

    // A tick on the old row 0, so the last check can show that the new row 0 does not inherit it.
    form1().CheckListBox4.setChecked(0, true);
    write("Cache.ini", "c=WAR-Three\r\n");
    form1().ListCachedMaps();
    EXPECT_EQ(mapList(), Strings{"WAR-Three"});
    EXPECT_EQ(keyList(), Strings{"c"});
    EXPECT_FALSE(form1().CheckListBox4.item(0).checked);
}

TEST_F(CacheIndex, LeavesTheLastValuesInTheScratchBoxes) {
    write("Cache.ini", "a=DM-One\r\nlonger=CTFX-Two\r\nno equals sign\r\nb=NoDash\r\n");
    start();
    EXPECT_EQ(form1().Edit26.text, "b=NoDash");  // every line gets that far
    // The length of the key in "b=NoDash", the last line with an "="; the key "longer" would have
    // given 6.
    EXPECT_EQ(form1().Edit27.text, "1");
    EXPECT_EQ(form1().Edit29.text, "4");  // of CTFX-Two, the last line with a "-"
    // Left there although CTFX is no game type and its line is not listed: the field is stored
    // before it is judged.
    EXPECT_EQ(form1().Edit28.text, "CTFX");
}

}  // namespace
}  // namespace toravell
