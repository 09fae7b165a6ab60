// Installing ticked maps into the custom maps folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "config/settings_file.h"
#include "file_opens.h"
#include "platform/files/temporary_names.h"
#include "platform/trash/trash.h"
#include "transfer/install.h"
#include "program.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

// Fills a Cache folder with three maps and one package, and offers the clicks of a player. The
// program's folder is the test's current one, so plain names such as a.uxx mean files in the Cache
// folder.
class Installer : public testkit::ProgramTest {
protected:
    // The layout is the folder the program starts in. Its last part matters, because emptying
    // works only in a folder named Cache; a derived fixture passes another one to test the
    // refusal.
    explicit Installer(const std::string& layout = "UTGame/Cache") : ProgramTest(layout) {}
    void SetUp() override {
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        // The list shows three items in this order, DM-A, CTF-B and WAR-C, which the tests tick as
        // 0, 1 and 2. Engine-Core is not shown as a map, but Core.uxx is still a cache file that
        // emptying has to deal with.
        write("Cache.ini", "[Cache]\r\na=DM-A\r\nb=CTF-B\r\nc=WAR-C\r\nCore=Engine-Core\r\n");
        write("a.uxx", "map a");
        write("b.uxx", "map b");
        write("c.uxx", "map c");
        write("Core.uxx", "package");
    }
    void tick(std::initializer_list<std::size_t> items) {
        for (std::size_t k : items) user().tick(form1().CheckListBox4, k);
    }
    void install() { user().click(form1().BitBtn1); }
    const Tree cacheFiles{{"a.uxx", "map a"}, {"b.uxx", "map b"}, {"c.uxx", "map c"}, {"Core.uxx", "package"}};
    // True only if all four cache files have their first bytes and the index is still there; the
    // text of the index is not compared.
    bool cacheKept() const {
        for (const auto& [name, content] : cacheFiles)
            if (read(name) != content) return false;
        return exists("Cache.ini");
    }
    // The error box's text, checked to name each failed map; the reasons are the system's.
    void expectNotInstalled(const Strings& maps, bool cacheKeptLine) const {
        // An ASSERT leaves this helper at once, so front() is not reached when no box was shown.
        ASSERT_EQ(boxes().size(), 1u);
        const testkit::Box& box = boxes().front();
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_EQ(box.caption, "Toravell");
        EXPECT_EQ(box.text.rfind(maps.size() == 1 ? "This map was not installed:\n" : "These maps were not installed:\n", 0),
                  0u)
            << box.text;
        for (const std::string& map : maps) EXPECT_NE(box.text.find("\n" + map + ": "), std::string::npos) << box.text;
        // Checked both ways: the line about the kept cache must be there when emptying was asked
        // for and given up, and must be missing when it was not asked for.
        EXPECT_EQ(box.text.find("The Cache folder was kept") != std::string::npos, cacheKeptLine) << box.text;
    }
};

TEST_F(Installer, CopiesEachTickedMapUnderItsOwnName) {
    start();
    tick({0, 1});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}, {"CTF-B.ut3", "map b"}}));
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
    EXPECT_TRUE(cacheKept());
    // Nothing is cleared: the same maps can be installed again at once.
    EXPECT_EQ(form1().CheckListBox4.checkedCount(), 2u);
    EXPECT_TRUE(form1().BitBtn1.visible);
    // The busy state ends before the message appears, so the player does not answer a box while
    // the window still shows itself as working.
    EXPECT_EQ(program().desktop.events, (Strings{"busy", "idle", "box Successfully installed"}));
}

TEST_F(Installer, TakesTheCustomMapsFolderAsTheSettingsFileSaysItBeforeEachMap) {
    // Saved anew while the install goes on (another Toravell, the player): the
    // maps after that go where it says now.
    makeFolder("Other Maps");
    // The first function is called before each map with the number already done, so done == 1
    // falls between DM-A and CTF-B. The second, which can ask for a stop, is null here: the
    // install runs to its end.
    const WorkSteps work{[&](std::size_t done, std::size_t, std::string_view) {
                             if (done == 1) write("quillane.zq", absolute("Other Maps") + "\r\n");
                         },
                         nullptr};
    const InstallReport report = installMaps({{"DM-A", "a"}, {"CTF-B", "b"}, {"WAR-C", "c"}}, {}, work);
    EXPECT_TRUE(report.allInstalled());
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}}));
    EXPECT_EQ(tree("Other Maps"), (Tree{{"CTF-B.ut3", "map b"}, {"WAR-C.ut3", "map c"}}));
}

TEST_F(Installer, ReadsTheSettingsFileOnceWhileItStaysAsItIs) {
    start();
    tick({0, 1, 2});
    // Created after start(), so that opening the settings file at startup is not counted.
    testkit::FileOpenCounter settingsOpens(absolute("quillane.zq"));
    install();
    // At least one opening is certain in an install that works, so a count of 0 means the counter
    // does not work on this system. The single opening for three maps shows that an unchanged file
    // is not read again before each one.
    if (!settingsOpens.count()) GTEST_SKIP() << "this system cannot count file openings";
    EXPECT_EQ(settingsOpens.count(), 1);
}

TEST_F(Installer, ReplacesAnInstalledMap) {
    // Longer than the new 5 bytes, so a copy written over it without cutting the rest off would
    // leave a tail and fail the comparison.
    write("CustomMaps/DM-A.ut3", "an older and longer version of map a");
    start();
    tick({0});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}}));
}

TEST_F(Installer, CreatesAMissingFolderWhoseParentExists) {
    // The second folder lies in CustomMaps, which SetUp made. In both cases only the last part of
    // the path is missing.
    for (const std::string& folder : std::initializer_list<std::string> {"New Maps", "CustomMaps/Nested"}) {
        SCOPED_TRACE(folder);
        write("quillane.zq", absolute(folder) + "\r\n");
        start();
        tick({2});
        install();
        EXPECT_EQ(read(folder + "/WAR-C.ut3"), "map c");
        EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
    }
}

TEST_F(Installer, ReportsAMissingCacheFileAndStillCopiesTheOthers) {
    start();
    // Has to come after start(): removed earlier, the file could be missed while the list is
    // filled, and not during the install, which is the case meant here.
    std::filesystem::remove(root / "a.uxx");  // gone while the list still shows it
    tick({0, 1});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"CTF-B.ut3", "map b"}}));
    expectNotInstalled({"DM-A"}, false);
}

TEST_F(Installer, KeepsTheCacheWhenACopyFails) {
    write("CustomMaps/CTF-B.ut3", "installed earlier");
    // A read-only target makes the copy of CTF-B fail while DM-A beside it can still be written.
    makeReadOnly("CustomMaps/CTF-B.ut3");
    start();
    user().toggle(form1().CheckBox2);
    tick({0, 1});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}, {"CTF-B.ut3", "installed earlier"}}));
    // One failed map is enough to call off the emptying as a whole: even a.uxx stays, although
    // DM-A was installed.
    EXPECT_TRUE(cacheKept());
    EXPECT_EQ(mapList(), (Strings{"DM-A", "CTF-B", "WAR-C"}));
    expectNotInstalled({"CTF-B"}, true);
}

TEST_F(Installer, EmptiesTheCacheAfterwardsWhenAsked) {
    // Emptying takes .ini files along with .uxx files, so this one goes to the trash. The .txt
    // file is outside its reach and must stay.
    write("other.ini", "");
    write("notes.txt", "kept");
    start();
    user().toggle(form1().CheckBox2);
    tick({0, 2});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}, {"WAR-C.ut3", "map c"}}));
    EXPECT_FALSE(exists("a.uxx") || exists("b.uxx") || exists("Core.uxx") || exists("Cache.ini") ||
                 exists("other.ini"));
    // What was not installed is in the trash, with the index that names it.
    if (testkit::canSeeTrash()) {
        const Tree trashed = testkit::trashedFiles();
        for (const char* name : {"b.uxx", "Core.uxx", "Cache.ini", "other.ini"}) EXPECT_EQ(trashed.count(name), 1u) << name;
        EXPECT_EQ(trashed.count("a.uxx"), 0u);
    }
    EXPECT_EQ(read("notes.txt"), "kept");
    EXPECT_EQ(read("quillane.zq"), absolute("CustomMaps") + "\r\n");
    EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
    EXPECT_FALSE(form1().CheckListBox4.enabled);
    EXPECT_FALSE(form1().BitBtn1.visible);
    EXPECT_TRUE(form1().CheckBox2.checked);
    // The list was refreshed before the message.
    const std::string said = "Successfully installed\nDeleted because installed: 2, moved to the trash: 4, kept: 0.";
    EXPECT_EQ(program().desktop.events, (Strings{"busy", "idle", "box " + said}));
    EXPECT_EQ(boxes(), Boxes{message(said)});
}

TEST_F(Installer, StopsAtTheFirstTickedMapWhenTheSettingsCannotBeRead) {
    struct Case {
        const char* settings;  // null: no settings file
        const char* error;
    };
    const Case cases[] = {{nullptr,
                           "Cannot open file quillane.zq. The custom maps folder is not set up yet: choose it in "
                           "Configuration > Options, then click Save."},
                          {"", "The settings file quillane.zq is empty. The custom maps folder is not set up yet: "
                               "choose it in Configuration > Options, then click Save."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::filesystem::remove(root / "quillane.zq");
        if (c.settings) write("quillane.zq", c.settings);
        start();
        user().toggle(form1().CheckBox2);
        // Two maps are ticked but one box is expected: without settings no map can be installed,
        // so the run ends at the first and does not repeat the error for the second.
        tick({0, 1});
        // Drops the boxes shown before the click, so that the comparison below covers the install
        // alone.
        boxes().clear();
        install();
        EXPECT_EQ(boxes(), Boxes{errorBox(c.error)});
        EXPECT_EQ(tree("CustomMaps"), Tree{});
        EXPECT_TRUE(cacheKept());
    }
}

TEST_F(Installer, RefusesAFolderThatIsNotOne) {
    // CustomMaps is refused although that folder exists, because a relative path would depend on
    // where the program was started. The longer text and Edit1 are not paths at all.
    for (const std::string& folder : std::initializer_list<std::string>
         {"", "Click Change and select the Custom Maps folder", "Edit1", "CustomMaps", "./CustomMaps"}) {
        SCOPED_TRACE(folder);
        write("quillane.zq", folder + "\r\n");
        start();
        user().toggle(form1().CheckBox2);
        tick({0});
        boxes().clear();
        install();
        EXPECT_EQ(boxes(), Boxes{errorBox("No custom maps folder is set. Choose one in Configuration > Options.")});
        EXPECT_EQ(tree("CustomMaps"), Tree{});
        // A missing folder is created when its parent exists, so a text wrongly taken for a path
        // would leave a folder of that name here.
        EXPECT_FALSE(exists("Click Change and select the Custom Maps folder") || exists("Edit1"));
        EXPECT_TRUE(cacheKept());
    }
}

TEST_F(Installer, CopiesNoMapWhoseNamesWouldLeaveTheirFolders) {
    // Both sides of a line become file names. A key such as ..\..\a would read from outside the
    // Cache folder, and a map name such as DM-..\..\Evil would write outside the custom maps
    // folder, so each side is tried with both separators.
    write("Cache.ini",
          "a=DM-A\r\n"
          "..\\..\\a=DM-Up\r\n"
          "../a=DM-Up2\r\n"
          "b=DM-..\\..\\Evil\r\n"
          "b=DM-../../Evil\r\n"
          "C:a=DM-Drive\r\n"
          "b=DM-\x01\r\n");
    start();
    for (std::size_t k = 0; k < 7; ++k) tick({k});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}}));
    // Six of the seven lines fail, each named in the box, and DM-A is installed all the same: a
    // bad name costs only its own map.
    expectNotInstalled({"DM-Up", "DM-Up2", "DM-..\\..\\Evil", "DM-../../Evil", "DM-Drive", "DM-\x01"}, false);
    EXPECT_FALSE(exists("Evil.ut3") || exists("../Evil.ut3"));
}

TEST_F(Installer, WithNoMapTickedReadsNoSettingsAndStillEmptiesWhenAsked) {
    std::filesystem::remove(root / "quillane.zq");
    makeReadOnly("Cache.ini");  // survives the emptying, so the list stays filled
    start();
    tick({0});
    // Emptying fills the list anew, which drops the tick made just before. The index is still
    // there, so the install button stays visible with nothing ticked, and that is the state this
    // test needs.
    user().click(form1().BitBtn53);
    ASSERT_TRUE(form1().BitBtn1.visible);
    EXPECT_EQ(form1().CheckListBox4.checkedCount(), 0u);
    user().toggle(form1().CheckBox2);
    boxes().clear();
    install();
    // No error about the missing settings file appears, since no map needed the folder. The counts
    // cover this second emptying alone: the .uxx files went with the first click, and only the
    // read-only index was left to keep.
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\nThe Cache folder was not emptied: this file stayed in "
                                     "it:\nCache.ini: It is read-only.\n"
                                     "Deleted because installed: 0, moved to the trash: 0, kept: 1.")});
}

TEST_F(Installer, InstallsTheNewestOfTwoVersionsOfAMapAndEmptiesTheOlderOneToTheTrash) {
    // An update the game downloaded beside the version it had: two lines name
    // one map (in any letter case). The newest cache file is the map, whichever
    // line comes first; the older version is no failure and blocks nothing.
    struct Case {
        std::string index;
        std::string newerKey;  // written last, so its cache file is the newest
    };
    // The newer key is once the second line and once the first, so neither "first wins" nor "last
    // wins" would pass. The third row spells the two names in different letter case, and they
    // still count as one map.
    const Case cases[] = {
        {"K1=DM-Same\r\nK2=DM-Same\r\nK3=DM-Other\r\n", "K2"},
        {"K1=DM-Same\r\nK2=DM-Same\r\nK3=DM-Other\r\n", "K1"},
        {"K1=DM-Same\r\nK2=dm-SAME\r\nK3=DM-Other\r\n", "K1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index + " newer " + c.newerKey);
        testkit::emptyTrash();
        // Clears what the row before left. Removing a file that does not exist is no error, so the
        // first row passes through here as well.
        for (const char* name : {"K1.uxx", "K2.uxx", "K3.uxx", "CustomMaps/DM-Same.ut3", "CustomMaps/DM-Other.ut3"})
            std::filesystem::remove(absolute(name));
        write("Cache.ini", c.index);
        const std::string olderKey = c.newerKey == "K1" ? "K2" : "K1";
        write(olderKey + ".uxx", "older");
        write("K3.uxx", "other");
        write(c.newerKey + ".uxx", "newer");
        // Clearly newer, whatever the file system's clock resolution.
        std::filesystem::last_write_time(absolute(olderKey + ".uxx"),
                                         std::filesystem::last_write_time(absolute(c.newerKey + ".uxx")) -
                                             std::chrono::hours(1));
        // The maps are given as name and key, in index order, and the second name is spelled as
        // the row's index has it.
        const InstallReport report = installMaps(
            {{"DM-Same", "K1"}, {c.index.find("dm-SAME") != std::string::npos ? "dm-SAME" : "DM-Same", "K2"},
             {"DM-Other", "K3"}},
            {.emptyAfter = true});
        EXPECT_TRUE(report.allInstalled());
        // The older version has a result of its own, which allInstalled() does not count as a
        // failure; otherwise the emptying after it would be called off.
        EXPECT_EQ(report.count(MapResult::OlderVersion), 1u);
        EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Same.ut3", "newer"}, {"DM-Other.ut3", "other"}}));
        EXPECT_FALSE(exists("K1.uxx") || exists("K2.uxx") || exists("K3.uxx") || exists("Cache.ini"));
        if (!testkit::trashFolder().empty())
            EXPECT_EQ(testkit::trashedFiles().count(olderKey + ".uxx"), 1u) << "the older version is kept in the trash";
    }
    // Reached after all rows have run, so everything except the trash has been checked before the
    // test is marked as skipped.
    if (testkit::trashFolder().empty())
        GTEST_SKIP() << "the trash cannot be seen here: where the older versions went was not checked";
}

TEST_F(Installer, ReportsAnOlderVersionInTheWindowAndInstallsTheRest) {
    write("Cache.ini", "K1=DM-Same\r\nK2=DM-Same\r\n");
    write("K1.uxx", "older");
    write("K2.uxx", "newer");
    std::filesystem::last_write_time(absolute("K1.uxx"),
                                     std::filesystem::last_write_time(absolute("K2.uxx")) - std::chrono::hours(1));
    start();
    tick({0, 1});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Same.ut3", "newer"}}));
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\n"
                                     "Older versions of ticked maps in the Cache folder, passed over: 1.")});
}

TEST_F(Installer, InstallsNamesAsLongAsTheFileSystemTakes) {
    // 255 bytes with ".ut3": the longest name most file systems take.
    const std::string longest = "DM-" + std::string(248, 'L');
    write("Cache.ini", "k=" + longest + "\r\n");
    write("k.uxx", "long");
    start();
    user().toggle(form1().CheckBox2);
    tick({0});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{longest + ".ut3", "long"}}));
    // The one deleted is k.uxx. The new index no longer names the four cache files from SetUp, so
    // they go to the trash with Cache.ini, which makes 5.
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\nDeleted because installed: 1, moved to the trash: 5, kept: 0.")});
}

TEST_F(Installer, RemovesTheTemporaryFilesThatKilledRunsLeft) {
    // 99999999 is above every system's process ids: that run is gone.
    const std::string stale = temporaryName(kTemporaryTag, 99999999, 7);
    // Carries the id of this very process, which is running, so the file may still be in use and
    // has to be left alone.
    const std::string live = temporaryName(kTemporaryTag, thisProcessId(), 999999);
    // The third name only resembles a temporary one. It has no process id in it, so it may be the
    // player's own file and must survive.
    for (const std::string& name : {stale, live, std::string("toravell-notes.tmp")}) {
        write("CustomMaps/" + name, "partial");
        write(name, "partial");
    }
    start();
    tick({0});
    install();
    // Installing cleans the folder it copies into: the stale file is gone from there, and the
    // other two remain.
    EXPECT_EQ(tree("CustomMaps"),
              (Tree{{"DM-A.ut3", "map a"}, {live, "partial"}, {"toravell-notes.tmp", "partial"}}));
    // Saving the settings cleans the Cache folder likewise.
    ASSERT_TRUE(WriteCustomMapsFolder(absolute("CustomMaps")).ok);
    EXPECT_FALSE(exists(stale));
    EXPECT_TRUE(exists(live) && exists("toravell-notes.tmp"));
}

TEST_F(Installer, LeavesAMapWithTheSameBytesAndTrashesAnotherVersionFirst) {
    write("CustomMaps/DM-A.ut3", "map a");              // installed before
    write("CustomMaps/CTF-B.ut3", "my own edit of b");  // the player's own version
    // Compared after the install to tell a file that was left alone from one written again with
    // equal bytes, which reading the content could not show.
    const std::optional<FileSnapshot> before = snapshotOf(absolute("CustomMaps/DM-A.ut3"));
    start();
    tick({0, 1});
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}, {"CTF-B.ut3", "map b"}}));
    EXPECT_EQ(snapshotOf(absolute("CustomMaps/DM-A.ut3")), before) << "a map with the same bytes is not written again";
    if (testkit::canSeeTrash()) {
        EXPECT_EQ(testkit::trashedFiles(), (Tree{{"CTF-B.ut3", "my own edit of b"}}));
    }
    // Each of the two maps adds its own line: DM-A was left as it was, and the player's CTF-B was
    // moved away before the copy took its place.
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\n"
                                     "Already installed with the same bytes, so not copied again: 1.\n"
                                     "Older files of the same name, moved to the trash: 1.")});
}

TEST_F(Installer, TakesTheMapsFileInAnyLetterCaseAsItsOwn) {
    // The game under Wine or Proton finds one file whatever the case: a second
    // file beside it would leave which one it loads to chance.
    write("CustomMaps/dm-a.ut3", "map a");          // installed before, the same bytes
    write("CustomMaps/ctf-b.ut3", "my own edit");  // the player's own version
    start();
    user().toggle(form1().CheckBox2);
    tick({0, 1});
    install();
    // The name on disk keeps its letter case, and only the content is replaced where it differs:
    // ctf-b.ut3 now holds map b, and no CTF-B.ut3 is made beside it.
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"dm-a.ut3", "map a"}, {"ctf-b.ut3", "map b"}}));
    if (!testkit::trashFolder().empty()) {
        const Tree trashed = testkit::trashedFiles();
        EXPECT_EQ(trashed.count("ctf-b.ut3"), 1u);
        EXPECT_EQ(trashed.count("a.uxx"), 0u) << "the cache file of a map installed in another case is deleted";
        EXPECT_EQ(trashed.count("b.uxx"), 0u);
    }
    // Both cache files are deleted, so emptying, like installing, finds the installed file
    // whatever the case of its name.
    EXPECT_FALSE(exists("a.uxx") || exists("b.uxx"));
}

TEST_F(Installer, KeepsAnotherVersionOfAMapWhenTheTrashRefusesIt) {
    const TrashReplacement noTrash([](const std::string&) { return Status::failure("No trash here."); });
    write("CustomMaps/CTF-B.ut3", "my own edit of b");
    start();
    user().toggle(form1().CheckBox2);
    tick({0, 1});
    install();
    // The trash is asked before anything is replaced, so its refusal leaves the player's file
    // untouched. DM-A needed no trash and is installed.
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}, {"CTF-B.ut3", "my own edit of b"}}))
        << "no temporary file left";
    EXPECT_EQ(boxes(), Boxes{errorBox("This map was not installed:\n"
                                      "CTF-B: A different file CTF-B.ut3 is there, and stays, since the trash did not "
                                      "take it: No trash here.\n"
                                      "The Cache folder was kept, so the maps are still in it.")});
    EXPECT_TRUE(cacheKept());
}

TEST_F(Installer, StopsBetweenMapsWhenAskedInstallsWhatItCopiedAndNeverEmpties) {
    std::vector<std::string> reported;
    const WorkSteps work{[&](std::size_t done, std::size_t total, std::string_view map) {
                             reported.push_back(std::to_string(done) + "/" + std::to_string(total) + " " +
                                                std::string(map));
                         },
                         [&] { return reported.size() == 2; }};  // asked while CTF-B is copied
    const InstallReport report = installMaps({{"DM-A", "a"}, {"CTF-B", "b"}, {"WAR-C", "c"}}, {.emptyAfter = true}, work);
    // The stop is asked for once two maps were reported, but it takes effect only between maps:
    // CTF-B is finished, and WAR-C is never begun or reported.
    EXPECT_EQ(reported, (Strings{"0/3 DM-A", "1/3 CTF-B"}));
    EXPECT_TRUE(report.stopped);
    EXPECT_FALSE(report.allInstalled());
    // Only maps that were handled have an outcome, so WAR-C has none. This is an ASSERT because
    // the next lines index into the list.
    ASSERT_EQ(report.outcomes.size(), 2u);
    EXPECT_EQ(report.outcomes[0].result, MapResult::Installed);
    EXPECT_EQ(report.outcomes[1].result, MapResult::Installed);
    // Stays unset although emptyAfter was given: a stopped run may leave ticked maps that exist
    // nowhere but in the cache.
    EXPECT_FALSE(report.emptying);
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}, {"CTF-B.ut3", "map b"}})) << "no temporary left";
    EXPECT_TRUE(cacheKept());
}

// A path as the program holds it (UTF-8), for the file system of either system.
std::filesystem::path utf8Path(const std::string& text) { return std::filesystem::path(std::u8string(text.begin(), text.end())); }

TEST_F(Installer, ReadsANameThatIsNotUtf8AsWindows1252AndKeepsTheFolderAsItIs) {
    const std::string folder = "Zo\xC3\xAB's Maps";  // UTF-8
    // The path goes through utf8Path because a path made from a plain string is read in the
    // system's own code page on Windows, which would create a folder of another name.
    std::filesystem::create_directories(root / utf8Path(folder));
    write("quillane.zq", absolute("") + kFolderSeparator + folder + "\r\n");
    // The bytes E9 and 80 do not form valid UTF-8 here, so that name is read as Windows-1252 and
    // becomes C3 A9 and E2 82 AC, an accented e and a euro sign. The second name is valid UTF-8
    // already and must not be converted again.
    write("Cache.ini", "k=DM-Caf\xE9 \x80\r\nu=DM-Caf\xC3\xA9\r\n");  // Windows-1252, then UTF-8
    write("k.uxx", "old");
    write("u.uxx", "new");
    start();
    EXPECT_EQ(mapList(), (Strings{"DM-Caf\xC3\xA9 \xE2\x82\xAC", "DM-Caf\xC3\xA9"}));
    tick({0, 1});
    install();
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
    const std::filesystem::path maps = root / utf8Path(folder);
    // The installed files carry the converted names, the same ones the list shows, and not the raw
    // bytes of the index.
    EXPECT_TRUE(std::filesystem::exists(maps / utf8Path("DM-Caf\xC3\xA9 \xE2\x82\xAC.ut3")));
    EXPECT_TRUE(std::filesystem::exists(maps / utf8Path("DM-Caf\xC3\xA9.ut3")));
}

TEST_F(Installer, RemovesLeftoverTemporariesAlsoWhenEveryMapIsInstalledAlready) {
    // A daily run after a killed one copies nothing, and still cleans up.
    const std::string stale = temporaryName(kTemporaryTag, 99999999, 8);
    makeFolder("Daily Maps");
    write("Daily Maps/" + stale, "partial");
    write("Daily Maps/DM-A.ut3", "map a");
    write("quillane.zq", absolute("Daily Maps") + "\r\n");
    const InstallReport report = installMaps({{"DM-A", "a"}}, {});
    ASSERT_EQ(report.outcomes.size(), 1u);
    // Confirms that nothing was copied, so the cleaning seen below cannot be a side effect of a
    // copy.
    EXPECT_EQ(report.outcomes[0].result, MapResult::AlreadyInstalled);
    EXPECT_EQ(tree("Daily Maps"), (Tree{{"DM-A.ut3", "map a"}}));
}

// Started in a download folder that happened to hold a Cache.ini.
class InstallerInDownloads : public Installer {
protected:
    // Everything else is set up as in Installer, so the program finds an index and lists its maps
    // here too; only the folder's name differs.
    InstallerInDownloads() : Installer("Downloads") {}
};

TEST_F(InstallerInDownloads, InstallsButDeletesNothingOnceTheIndexIsGone) {
    // An .ini file that has nothing to do with the game. In a real Cache folder emptying would
    // take it, so it shows whether the folder was recognized as a foreign one.
    write("desktop.ini", "[.ShellClassInfo]\r\n");
    start();
    user().toggle(form1().CheckBox2);
    tick({0});
    // Removed after the list was filled, so the tick still works and the check for a Cache folder
    // has to be made at the time of emptying.
    std::filesystem::remove(root / "Cache.ini");
    install();
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}}));
    // The box is an error although the map was installed, since the emptying that was asked for
    // did not happen. It names the folder, so the player can see where the program was started.
    EXPECT_EQ(boxes(), Boxes{errorBox("The maps were installed, but nothing was deleted: " + root.string() +
                                      " is not the game's Cache folder (a folder named Cache with a Cache.ini in it).")});
    EXPECT_TRUE(exists("a.uxx") && exists("desktop.ini"));
}

}  // namespace
}  // namespace toravell
