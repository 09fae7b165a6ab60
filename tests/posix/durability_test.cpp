// The order in which an install with emptying reaches the disk. The test program
// is linked with -Wl,--wrap=fsync,--wrap=syncfs,--wrap=rename,--wrap=unlink,--wrap=link:
// every fsync, syncfs, rename, unlink and link of ours is noted here before it runs.
#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "program.h"
#include "trash_folder.h"

namespace {
std::vector<std::string>* journal = nullptr;

std::string pathOf(int fd) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?";
}
}  // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_unlink(const char* path);
extern "C" int __real_syncfs(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
    if (journal != nullptr) journal->push_back("fsync " + pathOf(fd));
    return __real_fsync(fd);
}

extern "C" int __wrap_syncfs(int fd) {
    if (journal != nullptr) journal->push_back("syncfs " + pathOf(fd));
    return __real_syncfs(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    if (journal != nullptr) journal->push_back("rename " + std::string(from) + " " + std::string(to));
    return __real_rename(from, to);
}

extern "C" int __real_link(const char* from, const char* to);

extern "C" int __wrap_link(const char* from, const char* to) {
    if (journal != nullptr) journal->push_back("link " + std::string(from) + " " + std::string(to));
    return __real_link(from, to);
}

extern "C" int __wrap_unlink(const char* path) {
    if (journal != nullptr) journal->push_back("unlink " + std::string(path));
    return __real_unlink(path);
}

namespace toravell {
namespace {

using Durability = testkit::ProgramTest;

TEST_F(Durability, PutsTheMapAndItsFolderEntryOnTheDiskBeforeTheCacheGoes) {
    const std::string maps = absolute("CustomMaps");
    write("quillane.zq", maps + "\r\n");
    makeFolder("CustomMaps");
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "map a");
    start();
    user().toggle(form1().CheckBox2);
    user().tick(form1().CheckListBox4, 0);
    std::vector<std::string> seen;
    journal = &seen;
    user().click(form1().BitBtn1);
    journal = nullptr;
    const auto at = [&](const std::string& entry) {
        return std::find(seen.begin(), seen.end(), entry) - seen.begin();
    };
    const auto deleted = at("unlink a.uxx");
    ASSERT_LT(deleted, static_cast<long>(seen.size())) << ::testing::PrintToString(seen);
    // One flush of the whole file system holds the map's content.
    EXPECT_LT(at("syncfs " + maps), deleted) << ::testing::PrintToString(seen);
    EXPECT_LT(at("fsync " + maps), deleted) << ::testing::PrintToString(seen);
}

TEST_F(Durability, TheEmptyButtonPutsAnInstalledMapOnTheDiskBeforeItsCacheFileGoes) {
    // Installed a moment ago by another program (or by an install without the
    // option): its copy may still be only in memory.
    const std::string maps = absolute("CustomMaps");
    write("quillane.zq", maps + "\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "map a");
    write("CustomMaps/DM-A.ut3", "map a");
    start();
    std::vector<std::string> seen;
    journal = &seen;
    user().click(form1().BitBtn53);
    journal = nullptr;
    const auto at = [&](const std::string& entry) { return std::find(seen.begin(), seen.end(), entry) - seen.begin(); };
    const auto deleted = at("unlink a.uxx");
    ASSERT_LT(deleted, static_cast<long>(seen.size())) << ::testing::PrintToString(seen);
    EXPECT_LT(at("syncfs " + maps), deleted) << ::testing::PrintToString(seen);
    EXPECT_LT(at("fsync " + maps), deleted) << ::testing::PrintToString(seen);
}

TEST_F(Durability, PutsEveryCopyOnTheDiskBeforeItTakesItsName) {
    const std::string maps = absolute("CustomMaps");
    write("quillane.zq", maps + "\r\n");
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
    write("a.uxx", "map a");
    write("b.uxx", "map b");
    write("CustomMaps/DM-A.ut3", "a good older map");
    start();
    user().tick(form1().CheckListBox4, 0);
    user().tick(form1().CheckListBox4, 1);
    std::vector<std::string> seen;
    journal = &seen;
    user().click(form1().BitBtn1);
    journal = nullptr;
    // A replacing map and a new one alike: a crash must never leave an empty
    // DM-A.ut3 where a good one was, nor an empty DM-B.ut3 that looks installed.
    // One flush of the file system for both, then the renames, then the folder.
    // The older DM-A gets a second name in the trash first, and keeps its own
    // until the new one is renamed over it.
    std::vector<std::string> renames;
    for (const std::string& entry : seen)
        if (entry.rfind("rename " + maps + "/toravell-", 0) == 0) renames.push_back(entry);
    ASSERT_EQ(renames.size(), 2u) << ::testing::PrintToString(seen);
    EXPECT_NE(renames[0].find(" " + maps + "/DM-A.ut3"), std::string::npos);
    EXPECT_NE(renames[1].find(" " + maps + "/DM-B.ut3"), std::string::npos);
    const auto at = [&](const std::string& entry) { return std::find(seen.begin(), seen.end(), entry) - seen.begin(); };
    const auto flushed = at("syncfs " + maps);
    const auto folder = at("fsync " + maps);
    ASSERT_LT(folder, static_cast<long>(seen.size())) << ::testing::PrintToString(seen);
    EXPECT_LT(flushed, at(renames[0])) << ::testing::PrintToString(seen);
    EXPECT_GT(folder, at(renames[1])) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("syncfs ", 0) == 0; }), 1)
        << ::testing::PrintToString(seen);
    EXPECT_EQ(read("CustomMaps/DM-A.ut3"), "map a");
    const auto trashed = std::find_if(seen.begin(), seen.end(), [&](const std::string& e) {
        return e.rfind("link " + maps + "/DM-A.ut3 ", 0) == 0;
    });
    EXPECT_LT(trashed - seen.begin(), at(renames[0])) << ::testing::PrintToString(seen);
    EXPECT_EQ(testkit::trashedFiles(), (std::map<std::string, std::string>{{"DM-A.ut3", "a good older map"}}));
}

TEST_F(Durability, PutsTheOlderFilesNamesInTheTrashOnTheDiskBeforeTheNewMapTakesItsName) {
    testkit::emptyTrash();
    const std::string maps = absolute("CustomMaps");
    write("quillane.zq", maps + "\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "map a");
    write("CustomMaps/DM-A.ut3", "the player's own");
    start();
    user().tick(form1().CheckListBox4, 0);
    std::vector<std::string> seen;
    journal = &seen;
    user().click(form1().BitBtn1);
    journal = nullptr;
    // The older file's second name and its record, then their folders, all on
    // the disk before the rename that leaves the trash its only name.
    const std::string trash = std::filesystem::canonical(testkit::trashFolder()).string();
    const auto at = [&](const std::string& entry) { return std::find(seen.begin(), seen.end(), entry) - seen.begin(); };
    const auto replaced = std::find_if(seen.begin(), seen.end(), [&](const std::string& e) {
        return e.rfind("rename " + maps + "/toravell-", 0) == 0 && e.find(" " + maps + "/DM-A.ut3") != std::string::npos;
    }) - seen.begin();
    const auto linked = at("link " + maps + "/DM-A.ut3 " + trash + "/files/DM-A.ut3");
    ASSERT_LT(replaced, static_cast<long>(seen.size())) << ::testing::PrintToString(seen);
    ASSERT_LT(linked, replaced) << ::testing::PrintToString(seen);
    for (const std::string& flushed : {trash + "/info/DM-A.ut3.trashinfo", trash + "/files", trash + "/info"}) {
        SCOPED_TRACE(flushed);
        const auto k = at("fsync " + flushed);
        EXPECT_LT(k, replaced) << ::testing::PrintToString(seen);
        if (flushed != trash + "/info/DM-A.ut3.trashinfo") {
            EXPECT_GT(k, linked) << ::testing::PrintToString(seen);
        }
    }
    EXPECT_EQ(read("CustomMaps/DM-A.ut3"), "map a");
    EXPECT_EQ(testkit::trashedFiles(), (std::map<std::string, std::string>{{"DM-A.ut3", "the player's own"}}));
}

}  // namespace
}  // namespace toravell
