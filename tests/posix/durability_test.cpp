// The order in which an install with emptying reaches the disk. The test program
// is linked with -Wl,--wrap=fsync,--wrap=syncfs,--wrap=unlink: every fsync,
// syncfs and unlink of ours is noted here before it runs.
#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "program.h"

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

extern "C" int __wrap_fsync(int fd) {
    if (journal != nullptr) journal->push_back("fsync " + pathOf(fd));
    return __real_fsync(fd);
}

extern "C" int __wrap_syncfs(int fd) {
    if (journal != nullptr) journal->push_back("syncfs " + pathOf(fd));
    return __real_syncfs(fd);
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

}  // namespace
}  // namespace toravell
