// Emptying the Cache folder with the empty-cache button.
#include <gtest/gtest.h>

#include "program.h"

namespace toravell {
namespace {

using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

using CacheEmptier = testkit::ProgramTest;

TEST_F(CacheEmptier, DeletesCacheAndIniFilesAndNothingElse) {
    struct Case {
        const char* what;
        Tree before, after;
    };
    const Tree others{{"quillane.zq", "/maps\r\n"}, {"notes.txt", "n"}, {"a.uxx.bak", "b"}, {"c.uxxx", "x"},
                      {"ini", "i"},                 {"readme", "r"}};
    auto with = [&](Tree files) {
        files.insert(others.begin(), others.end());
        return files;
    };
    const Case cases[] = {
        {"both kinds", with({{"Cache.ini", "a=DM-A\r\n"}, {"a.uxx", "A"}, {"B.UXX", "B"}, {"other.INI", ""}}), with({})},
        {"cache files only", with({{"a.uxx", "A"}}), with({})},
        {"ini files only", with({{"Cache.ini", ""}, {"x.ini", ""}}), with({})},
        {"neither", with({}), with({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        for (const auto& [name, content] : c.before) write(name, content);
        start();
        user().click(form1().BitBtn53);
        EXPECT_EQ(tree(), c.after);
        EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
        EXPECT_FALSE(form1().CheckListBox4.enabled);
        EXPECT_FALSE(form1().BitBtn1.visible);
        EXPECT_EQ(program().desktop.events, (Strings{"busy", "idle", "box Cache Folder Emptied!"}));
    }
}

TEST_F(CacheEmptier, LeavesAReadOnlyFileAndAFolderAndGoesOn) {
    write("quillane.zq", "/maps\r\n");
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
    write("a.uxx", "A");
    write("b.uxx", "B");
    write("z.uxx", "Z");
    makeReadOnly("b.uxx");
    makeFolder("folder.uxx");
    write("folder.uxx/inside.uxx", "kept");
    start();
    user().click(form1().BitBtn53);
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", "/maps\r\n"},
                            {"b.uxx", "B"},
                            {"folder.uxx", "<folder>"},
                            {"folder.uxx/inside.uxx", "kept"}}));
    EXPECT_EQ(program().desktop.boxes, Boxes{message("Cache Folder Emptied!")});
}

TEST_F(CacheEmptier, ListsTheMapsOfAnIndexThatSurvives) {
    write("quillane.zq", "/maps\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "A");
    makeReadOnly("Cache.ini");
    start();
    user().tick(form1().CheckListBox4, 0);
    user().click(form1().BitBtn53);
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", "/maps\r\n"}, {"Cache.ini", "a=DM-A\r\n"}}));
    EXPECT_EQ(mapList(), Strings{"DM-A"});
    EXPECT_EQ(form1().CheckListBox4.checkedCount(), 0u);
    EXPECT_TRUE(form1().CheckListBox4.enabled);
}

TEST_F(CacheEmptier, LeavesTheOptionAsItWas) {
    write("quillane.zq", "/maps\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    start();
    user().toggle(form1().CheckBox2);
    user().click(form1().BitBtn53);
    EXPECT_TRUE(form1().CheckBox2.checked);
    EXPECT_TRUE(form1().CheckBox2.enabled);
}

}  // namespace
}  // namespace toravell
