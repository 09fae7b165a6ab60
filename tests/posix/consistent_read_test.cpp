// Reading a file that another program (the game, under Wine) rewrites in place:
// POSIX has no share modes to keep it out, so a read counts only when the file
// held still through it.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "working_folder.h"

namespace toravell {
namespace {

using Lines = std::vector<std::string>;
using ConsistentRead = testkit::WorkingFolder;

// Dates the file an hour back, so any write stamps it anew however coarse the
// file system's clock is.
void age(const char* name) {
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, name, times, 0), 0);
}

TEST_F(ConsistentRead, StartsOverWhenTheFileChangesWhileItIsRead) {
    struct Case {
        const char* what;
        std::string change;  // written over the start of the file while it is read
        Lines lines;
    };
    const Case cases[] = {
        {"grows", "a=DM-A\r\nb=DM-B\r\nc=DM-C\r\n", {"a=DM-A", "b=DM-B", "c=DM-C"}},
        {"keeps its size", "x=DM-X\r\ny=DM-Y\r\n", {"x=DM-X", "y=DM-Y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
        age("Cache.ini");
        int restarts = 0;
        Lines lines;
        const bool read = readLines(
            "Cache.ini", ShareMode::Read,
            [&] {
                ++restarts;
                lines.clear();
            },
            [&](std::string_view line) {
                if (restarts == 0 && lines.empty()) std::fstream(root / "Cache.ini", std::ios::in | std::ios::out) << c.change;
                lines.emplace_back(line);
                return true;
            });
        EXPECT_TRUE(read);
        EXPECT_EQ(restarts, 1);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(ConsistentRead, FailsWhenTheFileNeverHoldsStill) {
    write("quillane.zq", "/maps\r\n");
    int restarts = 0;
    Lines lines;
    const bool read = readLines(
        "quillane.zq", ShareMode::Read,
        [&] {
            ++restarts;
            lines.clear();
        },
        [&](std::string_view line) {
            std::ofstream(root / "quillane.zq", std::ios::app) << "more\r\n";
            lines.emplace_back(line);
            return false;
        });
    EXPECT_FALSE(read);
    EXPECT_GT(restarts, 1);
    EXPECT_TRUE(lines.empty()) << "what was handed over belongs to no one state of the file";
}

}  // namespace
}  // namespace toravell
