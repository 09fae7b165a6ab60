// Emptying the Cache folder with the empty-cache button: only maps installed
// with the same bytes are deleted; everything else goes to the trash.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "program.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

class CacheEmptier : public testkit::ProgramTest {
protected:
    void SetUp() override { testkit::emptyTrash(); }
    // The trash's files; a run that cannot look into the trash says so.
    static void expectTrashed(const Tree& files) {
        if (!testkit::canSeeTrash()) return;
        EXPECT_EQ(testkit::trashedFiles(), files);
        for (const auto& [name, path] : testkit::trashedPaths()) {
            SCOPED_TRACE(name);
            EXPECT_NE(path, "<bad info>");
        }
    }
};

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
    // No map is installed ("/maps" holds none): nothing may be destroyed.
    const Case cases[] = {
        {"both kinds", with({{"Cache.ini", "a=DM-A\r\n"}, {"a.uxx", "A"}, {"B.UXX", "B"}, {"other.INI", ""}}), with({})},
        {"cache files only", with({{"a.uxx", "A"}}), with({})},
        {"ini files only", with({{"Cache.ini", ""}, {"x.ini", ""}}), with({})},
        {"neither", with({}), with({})},
    };
    const Tree trashed[] = {
        {{"Cache.ini", "a=DM-A\r\n"}, {"a.uxx", "A"}, {"B.UXX", "B"}, {"other.INI", ""}},
        {{"a.uxx", "A"}},
        {{"x.ini", ""}},  // an index of no cache file goes; any other ini file is the player's
        {},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        clear();
        testkit::emptyTrash();
        for (const auto& [name, content] : c.before) write(name, content);
        start();
        user().click(form1().BitBtn53);
        EXPECT_EQ(tree(), c.after);
        expectTrashed(trashed[i]);
        EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
        EXPECT_FALSE(form1().CheckListBox4.enabled);
        EXPECT_FALSE(form1().BitBtn1.visible);
        EXPECT_EQ(program().desktop.events,
                  (Strings{"busy", "idle",
                           "box Cache Folder Emptied!\nDeleted because installed: 0, moved to the trash: " +
                               std::to_string(trashed[i].size()) + ", kept: 0."}));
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
    // The index stays with the cache file it lists.
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", "/maps\r\n"},
                            {"Cache.ini", "a=DM-A\r\nb=DM-B\r\n"},
                            {"b.uxx", "B"},
                            {"folder.uxx", "<folder>"},
                            {"folder.uxx/inside.uxx", "kept"}}));
    expectTrashed({{"a.uxx", "A"}, {"z.uxx", "Z"}});
    // Not "emptied": the user is told what stayed.
    EXPECT_EQ(program().desktop.boxes,
              Boxes{message("The Cache folder was not emptied: these files stayed in it:\nb.uxx: It is read-only.\n"
                            "Cache.ini: It lists the cache files that stayed beside it.\n"
                            "Deleted because installed: 0, moved to the trash: 2, kept: 2.")});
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

TEST_F(CacheEmptier, KeepsACacheFileWhoseInstalledCopyWasReplacedAfterTheComparison) {
    // The player saves an edit of the installed map while emptying goes on: the
    // cache file is then the only copy of the downloaded map, and goes to the trash.
    write("quillane.zq", absolute("CustomMaps") + "\r\n");
    makeFolder("CustomMaps");
    write("CustomMaps/DM-A.ut3", "map a");
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "map a");
    write("z.uxx", "no map of the index");
    // Older than the file system's clock tick: a cache file changed just now has
    // its bytes compared once more anyway, which would hide the fault.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    bool edited = false;
    const WorkSteps work{[&](std::size_t, std::size_t, std::string_view entry) {
        if (entry == "z.uxx" && !edited) {
            std::filesystem::remove(absolute("CustomMaps/DM-A.ut3"));
            write("CustomMaps/DM-A.ut3", "the player's edit");
            edited = true;
        }
    }};
    const EmptyReport report = emptyCacheFiles({}, work);
    ASSERT_TRUE(edited);
    EXPECT_EQ(read("CustomMaps/DM-A.ut3"), "the player's edit");
    EXPECT_EQ(report.installedDeleted, 0u);
    EXPECT_FALSE(exists("a.uxx"));
    if (testkit::trashFolder().empty()) GTEST_SKIP() << "the trash cannot be seen here: where a.uxx went was not checked";
    EXPECT_EQ(testkit::trashedFiles().count("a.uxx"), 1u) << "the downloaded map is kept in the trash";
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

// Whether a folder counts as the game's Cache folder decides whether anything in
// it is deleted; outside one, nothing is.
class EmptierOutsideTheCache : public testkit::WorkingFolder {
protected:
    EmptierOutsideTheCache() : testkit::WorkingFolder("home") {}

    // The program started in `folder` below the temporary folder, as a double
    // click or a menu entry starts it; true when the empty-cache button emptied it.
    bool emptyFrom(const std::string& folder, const Tree& files, std::vector<testkit::Box>& shown) {
        std::filesystem::create_directories(base / folder);
        std::filesystem::current_path(base / folder);
        for (const auto& [name, content] : files) {
            if (content == "<folder>") {
                std::filesystem::create_directories(name);
            } else if (content == "<link>") {
                std::ofstream(base / "elsewhere.ini") << "a=DM-A\r\n";
                std::error_code error;
                std::filesystem::create_symlink(base / "elsewhere.ini", name, error);
            } else {
                std::ofstream(name, std::ios::binary) << content;
            }
        }
        testkit::Program program;
        program.desktop.boxes.clear();
        program.user.click(program.form1().BitBtn53);
        shown = program.desktop.boxes;
        return !std::filesystem::exists("desktop.ini");
    }
};

TEST_F(EmptierOutsideTheCache, EmptiesOnlyAFolderWithCacheIniOrNamedUTGameCache) {
    struct Case {
        const char* folder;
        Tree extra;  // besides desktop.ini and a.uxx
        bool emptied;
    };
    const Case cases[] = {
        {"Downloads", {}, false},
        {"Downloads2", {{"Cache.ini", "a=DM-A\r\n"}}, false},  // any project may hold a cache.ini
        {"Project", {{"cache.ini", ""}, {"php.ini", ""}, {"settings.ini", ""}}, false},
        {"Game1/Cache", {{"Cache.ini", "a=DM-A\r\n"}}, true},
        {"Game2/cache", {{"CACHE.INI", ""}}, true},
        {"Game3/Cache", {{"Cache.ini", "<folder>"}}, false},  // a folder is no index
        {"Game4/Cache", {{"Cache.ini", "<link>"}}, false},    // nor is a link
        {"Cache", {}, false},                                 // not inside UTGame
        {"UTGame", {}, false},
        {"UTGame/Cache", {}, true},
        {"Game/utgame/CACHE", {}, true},
        {"UTGame/Cache/Sub", {}, false},
    };
    std::string unmadeLink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Tree files = c.extra;
        files["desktop.ini"] = "[.ShellClassInfo]\r\n";
        files["a.uxx"] = "map";
        std::vector<testkit::Box> shown;
        const bool emptied = emptyFrom(c.folder, files, shown);
        if (c.extra.count("Cache.ini") && c.extra.at("Cache.ini") == "<link>" &&
            !std::filesystem::is_symlink("Cache.ini")) {
            unmadeLink = c.folder;
            continue;
        }
        EXPECT_EQ(emptied, c.emptied);
        if (c.emptied) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text.rfind("Cache Folder Emptied!\nDeleted because installed: 0, moved to the trash: ", 0), 0u)
                << shown[0].text;
            EXPECT_FALSE(std::filesystem::exists("a.uxx"));
        } else {
            const std::string here = std::filesystem::current_path().string();
            EXPECT_EQ(shown, Boxes{testkit::errorBox("Nothing was deleted: " + here +
                                                     " is not the game's Cache folder (a folder named Cache with a "
                                                     "Cache.ini in it).")});
            EXPECT_EQ(std::filesystem::exists("a.uxx"), true);
        }
    }
    if (!unmadeLink.empty()) GTEST_SKIP() << "this system made no link, so " << unmadeLink << " was not checked";
}

TEST_F(EmptierOutsideTheCache, CountsAnIndexThatCannotBeRead) {
    std::vector<testkit::Box> shown;
    std::filesystem::create_directories(base / "Locked" / "Cache");
    std::ofstream(base / "Locked" / "Cache" / "Cache.ini") << "a=DM-A\r\n";
    std::filesystem::permissions(base / "Locked" / "Cache" / "Cache.ini", std::filesystem::perms::none);
    EXPECT_TRUE(emptyFrom("Locked/Cache", {}, shown));
}

}  // namespace
}  // namespace toravell
