// What emptying may destroy, on every road to it (the empty-cache button, the
// install's option, --empty): a cache file goes outright only when its map is in
// the custom maps folder with the same bytes; everything else goes to the trash.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <thread>

#include "app/toravell.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/trash/trash.h"
#include "program.h"
#include "transfer/install.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using Strings = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

// The exit code starts at -1, which none of these tests expects, so an Outcome that was never
// filled in cannot pass for a success (0) or a failure (1).
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Handed to runProgram as the way to get a desktop, so it is reached only when a run wants
// windows. ADD_FAILURE marks the test failed but does not leave the function, and a reference has
// to be returned all the same; the static desktop stays alive after the return.
Desktop& noDesktop() {
    ADD_FAILURE() << "a command-line mode opened the windows";
    static testkit::ScriptedDesktop desktop;
    return desktop;
}

// Each test starts with an empty trash, a settings file and an empty custom maps folder, then
// empties the cache by one of the roads: run() for the command line, the form's buttons, or
// emptyCacheFiles() directly.
class Emptying : public testkit::ProgramTest {
protected:
    // The trash is emptied first because the tests compare its whole contents, and files from an
    // earlier test would show up there. The settings file needs the absolute path: a relative
    // folder is refused as not set.
    void SetUp() override {
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
    }
    // Runs the program in this process and gathers what it prints. Each piece is appended to the
    // string of its own stream, so tests can compare whole outputs, but the order between the two
    // streams is not kept.
    Outcome run(const Strings& arguments) {
        Outcome r;
        r.exitCode = runProgram(arguments, noDesktop, [&](Stream stream, std::string_view text) {
            (stream == Stream::Out ? r.out : r.err).append(text);
            return true;
        });
        return r;
    }
    // Every map's bytes are somewhere the user can get them from: the custom
    // maps folder or the trash.
    void expectNothingLost(const Tree& maps) const {
        // Where the trash cannot be looked into, a map missing from the folders may still be in
        // it, so nothing can be concluded and the check is left out.
        if (!testkit::canSeeTrash()) return;
        const Tree installed = tree("CustomMaps"), trashed = testkit::trashedFiles();
        for (const auto& [name, content] : maps) {
            SCOPED_TRACE(name);
            // A file still in the Cache folder with its old bytes counts as kept too. The two
            // loops below compare bytes and not names, since installing renames a file: a.uxx
            // becomes DM-A.ut3.
            bool kept = exists(name) && read(name) == content;
            for (const auto& [n, c] : installed) kept = kept || c == content;
            for (const auto& [n, c] : trashed) kept = kept || c == content;
            EXPECT_TRUE(kept) << "lost";
        }
    }
    static Tree trashed() { return testkit::trashedFiles(); }
    static bool canSeeTrash() { return testkit::canSeeTrash(); }
};

TEST_F(Emptying, DeletesOnlyMapsInstalledWithTheSameBytes) {
    // Together, deleted, toTrash and stays name every file the row puts in the Cache folder,
    // Cache.ini included, and each file is in just one of them. A new row has to keep to that, or
    // the counts checked below will not add up.
    struct Case {
        const char* what;
        std::string index;
        Tree cache;      // besides Cache.ini
        Tree installed;  // in CustomMaps
        Strings deleted, toTrash;
        Strings stays = {};  // in the Cache folder
    };
    // An index line a=DM-A says that a.uxx holds the map DM-A, whose installed file is DM-A.ut3.
    // Cache.ini is deleted outright only in the rows where every other file was; once one file
    // goes to the trash, the index goes there with it. The row with NUL bytes passes a length,
    // because a std::string built from a bare literal would end at the first of them.
    const Case cases[] = {
        {"installed", "a=DM-A\r\n", {{"a.uxx", "map a"}}, {{"DM-A.ut3", "map a"}}, {"a.uxx", "Cache.ini"}, {}},
        {"key in another case", "a=DM-A\r\n", {{"A.UXX", "map a"}}, {{"DM-A.ut3", "map a"}}, {"A.UXX", "Cache.ini"}, {}},
        {"another version installed", "a=DM-A\r\n", {{"a.uxx", "map a v2"}}, {{"DM-A.ut3", "map a v1"}}, {},
         {"a.uxx", "Cache.ini"}},
        {"not installed", "a=DM-A\r\n", {{"a.uxx", "map a"}}, {}, {}, {"a.uxx", "Cache.ini"}},
        {"a package no map names", "a=DM-A\r\nc=Engine-Core\r\n", {{"a.uxx", "map a"}, {"c.uxx", "core"}},
         {{"DM-A.ut3", "map a"}}, {"a.uxx"}, {"c.uxx", "Cache.ini"}},
        {"a file the index does not name", "a=DM-A\r\n", {{"a.uxx", "map a"}, {"x.uxx", "map a"}},
         {{"DM-A.ut3", "map a"}}, {"a.uxx"}, {"x.uxx", "Cache.ini"}},
        {"an index that ends at a NUL", std::string("a=DM-A\r\n\0\0\0b=DM-B\r\n", 20),
         {{"a.uxx", "map a"}, {"b.uxx", "map b"}}, {{"DM-A.ut3", "map a"}, {"DM-B.ut3", "map b"}}, {"a.uxx"},
         {"b.uxx"}, {"Cache.ini"}},  // not read whole: the index stays
        {"no index", "", {{"a.uxx", "map a"}}, {{"DM-A.ut3", "map a"}}, {}, {"a.uxx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from the state SetUp makes, so a file or trashed item of the row before
        // cannot satisfy or spoil this one.
        clear();
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        // Holds the whole Cache folder as it was before emptying, and is the reference for both
        // what is gone and what the trash must contain.
        Tree before = c.cache;
        // An empty index means that the row has no Cache.ini at all, not an empty one.
        if (!c.index.empty()) before["Cache.ini"] = c.index;
        for (const auto& [name, content] : before) write(name, content);
        for (const auto& [name, content] : c.installed) write("CustomMaps/" + name, content);
        const EmptyReport report = emptyCacheFiles();
        EXPECT_EQ(report.emptied(), c.stays.empty());
        // The two counters are added because a row lists maps and index together: the first row
        // expects 2, for a.uxx and Cache.ini.
        EXPECT_EQ(report.installedDeleted + report.otherDeleted, c.deleted.size());
        EXPECT_EQ(report.trashed, c.toTrash.size());
        // Checks both directions: a file named in stays must still exist, and one that is not
        // named there must be gone.
        for (const auto& [name, content] : before) {
            const bool stays = std::find(c.stays.begin(), c.stays.end(), name) != c.stays.end();
            EXPECT_EQ(exists(name), stays) << name;
        }
        if (canSeeTrash()) {
            Tree expected;
            // The bytes come from before, so a file that reached the trash damaged or under
            // another name fails. The at() call throws if a row lists a file it never wrote.
            for (const std::string& name : c.toTrash) expected[name] = before.at(name);
            EXPECT_EQ(trashed(), expected);
        }
        EXPECT_EQ(tree("CustomMaps"), c.installed);
    }
}

TEST_F(Emptying, InstallAllWithNothingListedInstallsNothingAndDeletesNothing) {
    struct Case {
        const char* what;
        std::string index;  // "<none>": no Cache.ini at all
        int exitCode;       // an index that lists nothing is nothing to do; no index is a failure
        std::string saidFirst = {};
    };
    // The binary row is 4 + 3 + 3 + 6 = 16 bytes, with a=DM-A behind the NUL bytes, where it must
    // not be taken for a map. Its literal is split after \x7f because the E that follows is a hex
    // digit and would be read as part of the escape.
    const Case cases[] = {
        {"empty", "", 0},
        {"only the section", "[Cache]\r\n", 0},
        {"only other game types", "a=BR-Bomb\r\nb=Engine-Core\r\n", 0},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0a=DM-A", 16), 0,
         "Cache.ini holds a NUL byte at line 1: what follows was not read." + std::string(kLineEnd)},
        {"no index", "<none>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        if (c.index != "<none>") write("Cache.ini", c.index);
        write("a.uxx", "map a");
        write("b.uxx", "map b");
        // Taken after all files are written, so the comparison at the end of the row shows that
        // --empty removed, added and changed nothing when there was nothing to install.
        const Tree before = tree();
        const Outcome r = run({"--install-all", "--empty"});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, "");
        // Which folder it was, for a schedule's log.
        EXPECT_EQ(r.err.rfind(c.saidFirst + "No maps in your Cache (" + std::filesystem::current_path().string(), 0), 0u)
            << r.err;
        EXPECT_EQ(tree(), before);
    }
    // Relies on the last row, which left the folder without a Cache.ini: listing fails with 1
    // there, just as installing does.
    EXPECT_EQ(run({"--list"}).exitCode, 1);
}

TEST_F(Emptying, InstallOfOneMapPutsTheOthersInTheTrash) {
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\nc=CTF-C\r\n");
    const Tree maps{{"a.uxx", "map a"}, {"b.uxx", "map b"}, {"c.uxx", "map c"}};
    for (const auto& [name, content] : maps) write(name, content);
    // Only b.uxx is installed by this run, so it alone may be deleted outright. Being listed in
    // the index does not make a.uxx and c.uxx deletable.
    const Outcome r = run({"--install", "--empty", "DM-B"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-B.ut3", "map b"}}));
    EXPECT_FALSE(exists("a.uxx") || exists("b.uxx") || exists("c.uxx") || exists("Cache.ini"));
    if (canSeeTrash()) {
        EXPECT_EQ(trashed(), (Tree{{"a.uxx", "map a"}, {"c.uxx", "map c"}, {"Cache.ini", "a=DM-A\r\nb=DM-B\r\nc=CTF-C\r\n"}}));
    }
    expectNothingLost(maps);
}

TEST_F(Emptying, TheEmptyButtonPutsMapsThatAreNotInstalledInTheTrash) {
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
    write("a.uxx", "map a");
    write("b.uxx", "map b");
    write("CustomMaps/DM-A.ut3", "map a");
    start();
    user().click(form1().BitBtn53);
    // The whole tree is compared, so the settings file and the map installed earlier are shown to
    // survive the button as well.
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", absolute("CustomMaps") + "\r\n"},
                            {"CustomMaps", "<folder>"},
                            {"CustomMaps/DM-A.ut3", "map a"}}));
    if (canSeeTrash()) {
        EXPECT_EQ(trashed(), (Tree{{"b.uxx", "map b"}, {"Cache.ini", "a=DM-A\r\nb=DM-B\r\n"}}));
        const Tree paths = testkit::trashedPaths();
        EXPECT_EQ(paths.size(), 2u);
        // The path kept for each trashed file must contain that file's own name, or it could not
        // be told where the file came from.
        for (const auto& [name, path] : paths) {
            SCOPED_TRACE(name);
            EXPECT_NE(path.find(name), std::string::npos) << path;
        }
    }
    // The count of 1 is a.uxx, whose bytes are in DM-A.ut3; the 2 are b.uxx and Cache.ini.
    EXPECT_EQ(boxes(), std::vector<testkit::Box>{testkit::message(
                           "Cache Folder Emptied!\nDeleted because installed: 1, moved to the trash: 2, kept: 0.")});
    EXPECT_EQ(mapList(), Strings{"No maps in your Cache"});
}

TEST_F(Emptying, AListedMapWhoseCacheFileIsGoneIsSkippedAndDoesNotBlockEmptying) {
    write("Cache.ini", "a=DM-A\r\ngone=DM-Gone\r\n");
    write("a.uxx", "map a");
    const Outcome r = run({"--install-all", "--empty"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string maps = absolute("CustomMaps") + kFolderSeparator;
    // The total is 1 although the index lists two maps, since a skipped map is left out of it.
    // Cache.ini is gone too, yet none of the three emptying counts includes it: the 1 is a.uxx.
    EXPECT_EQ(r.out, "Installed DM-A as " + maps + "DM-A.ut3" + kLineEnd + "Skipped DM-Gone: Its cache file is gone." +
                         kLineEnd + "Deleted because installed: 1, moved to the trash: 0, kept: 0." + kLineEnd +
                         "Installed 1 of 1 map. Skipped 1 map whose cache file is gone. The Cache folder was emptied." +
                         kLineEnd);
    EXPECT_FALSE(exists("a.uxx") || exists("Cache.ini"));
    // The next scheduled run finds no index, and says so.
    const Outcome next = run({"--install-all", "--empty"});
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_EQ(next.err, "No maps in your Cache (" + absoluteFolder(".") + " has no Cache.ini)" + kLineEnd);
    // Asked for by name, a map without its cache file is still a failure.
    write("Cache.ini", "gone=DM-Gone\r\n");
    EXPECT_EQ(run({"--install", "DM-Gone"}).exitCode, 1);
}

TEST_F(Emptying, TheInstallOptionDeletesWhatItInstalledAndTrashesTheRest) {
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
    write("a.uxx", "map a");
    write("b.uxx", "map b");
    start();
    // Turns on emptying after the install. Item 0 is DM-A, the first map of the index, so DM-B
    // stays unticked and its file has to go to the trash.
    user().toggle(form1().CheckBox2);
    user().tick(form1().CheckListBox4, 0);
    user().click(form1().BitBtn1);
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}}));
    EXPECT_FALSE(exists("a.uxx") || exists("b.uxx") || exists("Cache.ini"));
    if (canSeeTrash()) {
        EXPECT_EQ(trashed(), (Tree{{"b.uxx", "map b"}, {"Cache.ini", "a=DM-A\r\nb=DM-B\r\n"}}));
    }
    EXPECT_EQ(boxes(), std::vector<testkit::Box>{testkit::message(
                           "Successfully installed\nDeleted because installed: 1, moved to the trash: 2, kept: 0.")});
}

TEST_F(Emptying, WhatNoTrashTakesStaysWithItsIndexAndTheRunFails) {
    // Stands in for the system's trash and refuses every file, so the test does not depend on the
    // machine it runs on.
    const TrashReplacement noTrash([](const std::string&) { return Status::failure("No trash takes it."); });
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
    write("a.uxx", "map a");
    write("b.uxx", "map b");
    write("Other.ini", "settings");
    const Outcome r = run({"--install", "--empty", "DM-A"});
    EXPECT_EQ(r.exitCode, 1);
    // Only what went: nothing is counted as moved that stayed.
    EXPECT_EQ(r.out, "Installed DM-A as " + absolute("CustomMaps") + kFolderSeparator + "DM-A.ut3" + kLineEnd +
                         "Deleted because installed: 1, moved to the trash: 0, kept: 3." + kLineEnd +
                         "Installed 1 of 1 map. The Cache folder was not emptied: some files stayed in it." + kLineEnd);
    // Cache.ini has a reason of its own: it stays for b.uxx, which would have no map name without
    // it.
    EXPECT_EQ(r.err, "Stayed in the Cache folder b.uxx: No trash takes it." + std::string(kLineEnd) +
                         "Stayed in the Cache folder Cache.ini: It lists the cache files that stayed beside it." +
                         kLineEnd + "Stayed in the Cache folder Other.ini: No trash takes it." + kLineEnd);
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", absolute("CustomMaps") + "\r\n"},
                            {"Cache.ini", "a=DM-A\r\nb=DM-B\r\n"},
                            {"b.uxx", "map b"},
                            {"Other.ini", "settings"},
                            {"CustomMaps", "<folder>"},
                            {"CustomMaps/DM-A.ut3", "map a"}}));
}

TEST_F(Emptying, TheIndexStaysWhenTheGameWritesACacheFileMeanwhile) {
    // The game, under Wine, downloads a map while the folder is emptied.
    bool wrote = false;
    // DM-A is not installed, so a.uxx has to pass through this function, and that is the moment
    // new.uxx appears. The flag makes it appear once only, and the real trash then takes a.uxx, so
    // the new file alone is what holds the index back.
    const TrashReplacement trashWhileTheGamePlays([&](const std::string& name) {
        if (!wrote) write("new.uxx", "a new map"), wrote = true;
        return moveToSystemTrash(name);
    });
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "map a");
    const EmptyReport report = emptyCacheFiles();
    EXPECT_FALSE(report.emptied());
    EXPECT_EQ(report.stayed.size(), 1u);
    EXPECT_TRUE(exists("Cache.ini") && exists("new.uxx"));
    EXPECT_FALSE(exists("a.uxx"));
}

TEST_F(Emptying, AFileRewrittenAfterItWasComparedIsNotDeletedAsTheOneCompared) {
    write("a.uxx", "map a");
    write("CustomMaps/DM-A.ut3", "map a");
    SnapshotPair seen;
    // Besides comparing, this fills seen with snapshots of both files, and seen.first is a.uxx as
    // it was when its bytes matched.
    ASSERT_TRUE(sameContent("a.uxx", absolute("CustomMaps/DM-A.ut3"), &seen));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // past a tick of any file system's clock but FAT's
    write("a.uxx", "map A");  // the game writes it anew: the same size, other bytes
    // Deleting takes the snapshot as a condition: the file on disk no longer matches it, so the
    // call fails and the new bytes stay. Both contents are 5 bytes long, so the size alone would
    // not have told them apart.
    EXPECT_FALSE(deleteFile("a.uxx", &seen.first).ok);
    EXPECT_EQ(read("a.uxx"), "map A");
    const std::optional<FileSnapshot> now = snapshotOf("a.uxx");
    ASSERT_TRUE(now);
    // With a snapshot of the file as it is now the same call succeeds, so the refusal above came
    // from the stale snapshot and not from the file.
    EXPECT_TRUE(deleteFile("a.uxx", &*now).ok);
    EXPECT_FALSE(exists("a.uxx"));
}

}  // namespace
}  // namespace toravell
