// What only POSIX systems have: pipes, devices and symbolic links in the Cache
// folder and around the settings file, and file modes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "config/settings_file.h"
#include "program.h"
#include "raises.h"
#include "transfer/install.h"
#include "trash_folder.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;
using testkit::errorBox;
using Boxes = std::vector<testkit::Box>;
using Tree = std::map<std::string, std::string>;

// Runs installs, saves, reads and emptying in a Cache folder that holds a pipe, a link to an
// endless device and a regular file, and checks that only regular files are copied or trashed
// while links are handled as links. Some tests drive the forms through a scripted user; the others
// call the install and emptying functions directly and read their reports. Tests that need a clean
// result remove the pipe and the device first, because whatever stays keeps the index too.
// Relative paths are used throughout, so the Cache folder must be the current directory.
class SpecialFiles : public testkit::ProgramTest {
protected:
    void SetUp() override {
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        write("Cache.ini", "pipe=DM-Pipe\r\ndevice=DM-Device\r\nfine=DM-Fine\r\n");
        ASSERT_EQ(::mkfifo("pipe.uxx", 0644), 0);
        fs::create_symlink("/dev/zero", "device.uxx");
        write("fine.uxx", "a map");
    }
};

TEST_F(SpecialFiles, InstallsOnlyRegularFilesAndKeepsTheCache) {
    start();
    user().toggle(form1().CheckBox2);
    for (std::size_t k : {0, 1, 2}) user().tick(form1().CheckListBox4, k);
    user().click(form1().BitBtn1);
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Fine.ut3", "a map"}}));
    // Two failures out of three keep the whole folder: fine.uxx stays in the cache although its
    // map was installed.
    EXPECT_EQ(boxes(), Boxes{errorBox("These maps were not installed:\n"
                                      "DM-Pipe: Its cache file is not a regular file.\n"
                                      "DM-Device: Its cache file is not a regular file.\n"
                                      "The Cache folder was kept, so the maps are still in it.")});
    EXPECT_TRUE(exists("fine.uxx") && exists("Cache.ini"));
}

TEST_F(SpecialFiles, SavesThroughALinkAndKeepsTheFilesMode) {
    makeFolder("elsewhere");
    // Mode 0600 is set next because it differs from what a newly created file gets under a common
    // umask (0644 under 022), so a save that loses the mode shows.
    write("elsewhere/real.zq", "/old/maps\r\n");
    ::chmod("elsewhere/real.zq", 0600);
    fs::remove("quillane.zq");
    fs::create_symlink("elsewhere/real.zq", "quillane.zq");
    ASSERT_TRUE(WriteCustomMapsFolder("/new/maps").ok);
    // A save that renamed a new file over the link's own name would still read back correctly, but
    // it would leave a regular file here and the old text in the target.
    EXPECT_TRUE(fs::is_symlink("quillane.zq"));
    EXPECT_EQ(read("elsewhere/real.zq"), "/new/maps\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("elsewhere/real.zq", &st), 0);
    // The mask 07777 keeps the permission, set-id and sticky bits and drops the file type that
    // st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadCustomMapsFolder(), "/new/maps");
    EXPECT_EQ(tree("elsewhere"), (Tree{{"real.zq", "/new/maps\r\n"}}));  // no temporary left
}

TEST_F(SpecialFiles, ReadsNoIndexOrSettingsFromAPipeOrADevice) {
    fs::remove("quillane.zq");
    // A plain open of a pipe for reading waits until someone opens it for writing, and nobody does
    // here, so a reader that did not check first would hang the test.
    ASSERT_EQ(::mkfifo("quillane.zq", 0644), 0);
    start();
    // Neither blocks nor runs forever: each is a file that cannot be read.
    EXPECT_EQ(boxes(), Boxes{errorBox("Cannot open file quillane.zq.")});
    // The index is swapped only after the start, so the box above concerns the settings alone. The
    // new one never ends, and reading it whole would never finish.
    fs::remove("Cache.ini");
    fs::create_symlink("/dev/urandom", "Cache.ini");
    EXPECT_EQ(testkit::raisedText([&] { form1().ListCachedMaps(); }), "Cannot open file Cache.ini");
    EXPECT_TRUE(mapList().empty());
}

TEST_F(SpecialFiles, EmptyingRemovesALinkItselfAndNeverItsTarget) {
    // The Cache folder lies two levels below `base` (UTGame/Cache), so the links'
    // "../../thesis.odt" leads to this file.
    std::ofstream(base / "thesis.odt") << "my thesis";
    fs::create_symlink("../../thesis.odt", "Extra.uxx");
    fs::create_symlink("../../thesis.odt", "notes.ini");
    // The trash is emptied first so that the comparison at the end sees just what this run puts
    // there.
    testkit::emptyTrash();
    const EmptyReport report = emptyCacheFiles();
    std::ifstream thesis(base / "thesis.odt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(thesis), {}), "my thesis");
    for (const char* link : {"Extra.uxx", "device.uxx", "notes.ini"}) EXPECT_FALSE(fs::is_symlink(link)) << link;
    // A pipe is no map and no file the trash takes: it stays, and says so; the
    // index that lists it stays with it.
    ASSERT_EQ(report.stayed.size(), 2u);
    EXPECT_EQ(report.stayed[0].name, "pipe.uxx");
    EXPECT_EQ(report.stayed[0].reason, "It is not a regular file.");
    EXPECT_EQ(report.stayed[1].name, "Cache.ini");
    EXPECT_TRUE(exists("pipe.uxx") && exists("Cache.ini"));
    // The three links are absent from the trash: they were deleted as links. fine.uxx is there
    // because it was not installed in this test, so no other copy of it exists.
    EXPECT_EQ(testkit::trashedFiles(), (Tree{{"fine.uxx", "a map"}}));
}

TEST_F(SpecialFiles, AnInstallReplacesALinkAtTheDestinationAndNeverWritesThroughIt) {
    struct Case {
        const char* what;
        std::string target;  // of the link CustomMaps/DM-Fine.ut3, relative to CustomMaps
        std::string file;    // the target, relative to the working folder, with its content
        std::string content;
    };
    // A link's target is resolved from the link's own folder. From CustomMaps,
    // "../../../elsewhere/file" climbs past CustomMaps, Cache and UTGame to `base`, which is the
    // same place as "../../elsewhere/file" seen from the Cache folder.
    const Case cases[] = {
        {"a file elsewhere", "../../../elsewhere/file", "../../elsewhere/file", "precious"},
        {"another map", "DM-Other.ut3", "CustomMaps/DM-Other.ut3", "another map"},
        {"the map's own cache file", "../fine.uxx", "fine.uxx", "a map"},
    };
    // The pipe would stay behind when the cache is emptied, and emptied() would then be false in
    // each case.
    fs::remove("pipe.uxx");
    fs::remove("device.uxx");
    write("Cache.ini", "fine=DM-Fine\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("fine.uxx", "a map");
        write(c.file, c.content);
        fs::remove("CustomMaps/DM-Fine.ut3");
        fs::create_symlink(c.target, "CustomMaps/DM-Fine.ut3");
        // The pair is the map's name and its key: fine.uxx is to become CustomMaps/DM-Fine.ut3.
        const InstallReport report = installMaps({{"DM-Fine", "fine"}}, {.emptyAfter = true});
        EXPECT_TRUE(report.allInstalled());
        ASSERT_TRUE(report.emptying);
        EXPECT_TRUE(report.emptying->emptied());
        EXPECT_FALSE(fs::is_symlink("CustomMaps/DM-Fine.ut3"));
        EXPECT_EQ(read("CustomMaps/DM-Fine.ut3"), "a map");
        // In the third case the link's target is the cache file itself, which emptying removes, so
        // there is nothing left to compare. Writing through the link there would have overwritten
        // the source while it was being copied.
        if (c.file != "fine.uxx") {
            EXPECT_EQ(read(c.file), c.content);
        }
        EXPECT_FALSE(exists("fine.uxx"));
        // Emptying removed the index along with the map, so it is put back for the next case.
        write("Cache.ini", "fine=DM-Fine\r\n");
    }
}

TEST_F(SpecialFiles, ACacheFileThatChangesWhileItIsCopiedIsNotInstalled) {
    // 64 << 20 is 67,108,864 bytes, big enough for the other thread to append many times while the
    // copy is under way.
    write("big.uxx", std::string(64 << 20, 'm'));
    std::atomic<bool> stop{false}, started{false};
    std::thread game([&] {
        std::ofstream out(root / "big.uxx", std::ios::binary | std::ios::app);
        while (!stop) {
            // Without the flush the bytes would gather in the stream's buffer and the file would
            // not grow steadily. `started` is set only after a first byte has gone out, so the
            // copy below overlaps with the writing.
            out << 'x' << std::flush;
            started = true;
        }
    });
    while (!started) std::this_thread::yield();
    const Status status = copyFileReplacing("big.uxx", absolute("CustomMaps/DM-Big.ut3"));
    // The writer is stopped and joined before the checks; a thread object destroyed while still
    // joinable would end the whole test program.
    stop = true;
    game.join();
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.reason, "Its cache file changed while it was copied.");
    EXPECT_FALSE(exists("CustomMaps/DM-Big.ut3"));
    EXPECT_EQ(tree("CustomMaps"), Tree{}) << "no temporary left";
}

TEST_F(SpecialFiles, WhatNoTrashTakesStaysAndIsReported) {
    fs::remove("pipe.uxx");
    fs::remove("device.uxx");
    // A trash that cannot be made: a file stands where its folder would be.
    testkit::emptyTrash();
    fs::remove_all(testkit::trashFolder());
    std::ofstream(testkit::trashFolder()) << "not a folder";
    const EmptyReport report = emptyCacheFiles();
    // The blocking file goes before the first assertion, so that a failure here does not leave
    // later tests without a trash.
    fs::remove(testkit::trashFolder());
    EXPECT_FALSE(report.emptied());
    ASSERT_EQ(report.stayed.size(), 2u);
    EXPECT_EQ(report.stayed[0].name, "fine.uxx");
    // The index is reported after the map: it stays because a file it lists stayed.
    EXPECT_EQ(report.stayed[1].name, "Cache.ini");
    EXPECT_EQ(read("fine.uxx"), "a map");
    EXPECT_TRUE(exists("Cache.ini"));
    // The reason that follows "fine.uxx: " is left open; just the heading and the first name are
    // fixed.
    EXPECT_EQ(stayedText(report).rfind("The Cache folder was not emptied: these files stayed in it:\nfine.uxx: ", 0), 0u)
        << stayedText(report);
}

TEST_F(SpecialFiles, ACacheFileWhoseNameDiffersOnlyInCaseIsNoCopyOfTheInstalledMap) {
    fs::remove("pipe.uxx");
    fs::remove("device.uxx");
    testkit::emptyTrash();
    // Two files for one key in any letter case, of one size and one time: only
    // the one copied is the installed map.
    write("Cache.ini", "abc=DM-Abc\r\n");
    write("abc.uxx", "map one");
    write("ABC.uxx", "map two");
    struct stat st {};
    ASSERT_EQ(::stat("abc.uxx", &st), 0);
    // Both files are seven bytes long and now carry the same times to the nanosecond, so neither
    // size nor time can tell them apart. What remains is the exact name.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, "ABC.uxx", times, 0), 0);
    const InstallReport report = installMaps({{"DM-Abc", "abc"}}, {.emptyAfter = true});
    ASSERT_TRUE(report.emptying);
    EXPECT_TRUE(report.emptying->emptied());
    // abc.uxx is deleted outright, as its copy is in CustomMaps. ABC.uxx holds other content that
    // exists nowhere else, so it has to go to the trash.
    EXPECT_EQ(report.emptying->installedDeleted, 1u);
    EXPECT_EQ(read("CustomMaps/DM-Abc.ut3"), "map one");
    const Tree trashed = testkit::trashedFiles();
    EXPECT_EQ(trashed.count("ABC.uxx"), 1u);
    EXPECT_EQ(trashed.count("ABC.uxx") ? trashed.at("ABC.uxx") : "", "map two");
}

// The index and the files beside it while the game (or a second run) writes
// into the Cache folder: only the index as it was read may be deleted.
class IndexAtTheEnd : public testkit::ProgramTest {
protected:
    void SetUp() override {
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        write("Cache.ini", "a=DM-A\r\n");
        write("a.uxx", "map a");
    }
};

TEST_F(IndexAtTheEnd, AnIndexWrittenAgainDuringEmptyingGoesToTheTrashNotAway) {
    bool written = false;
    // Work steps are announced by entry name before the entry is dealt with, which lets the test
    // change the index at the last moment. `written` limits that to one time.
    const WorkSteps work{[&](std::size_t, std::size_t, std::string_view entry) {
        // When emptying reaches the index: the game has written a line since it was read.
        if (entry == "Cache.ini" && !written) {
            write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
            written = true;
        }
    }};
    const InstallReport report = installMaps({{"DM-A", "a"}}, {.emptyAfter = true}, work);
    // If the announcement never came, the index would not have changed and the checks below would
    // prove nothing.
    ASSERT_TRUE(written);
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-A.ut3", "map a"}}));
    EXPECT_FALSE(exists("a.uxx"));
    ASSERT_TRUE(report.emptying);
    if (testkit::trashFolder().empty()) GTEST_SKIP() << "the trash cannot be seen here: what went to it was not checked";
    // The index in the trash is the two-line one, so the new line for DM-B is not lost. a.uxx is
    // missing from the trash because its installed map made deleting it enough.
    EXPECT_EQ(testkit::trashedFiles(), (Tree{{"Cache.ini", "a=DM-A\r\nb=DM-B\r\n"}}));
}

TEST_F(IndexAtTheEnd, OnlyTheIndexItselfIsDeletedItsCaseTwinsGoToTheTrash) {
    write("cache.ini", "my notes");
    write("CACHE.INI", "more notes");
    const InstallReport report = installMaps({{"DM-A", "a"}}, {.emptyAfter = true});
    ASSERT_TRUE(report.emptying);
    EXPECT_TRUE(report.emptying->emptied());
    EXPECT_FALSE(exists("Cache.ini") || exists("cache.ini") || exists("CACHE.INI") || exists("a.uxx"));
    if (testkit::trashFolder().empty()) GTEST_SKIP() << "the trash cannot be seen here: what went to it was not checked";
    // Cache.ini itself is not in the trash: it was unchanged since it was read, and the one map it
    // lists was installed.
    EXPECT_EQ(testkit::trashedFiles(), (Tree{{"cache.ini", "my notes"}, {"CACHE.INI", "more notes"}}));
}

}  // namespace
}  // namespace toravell
