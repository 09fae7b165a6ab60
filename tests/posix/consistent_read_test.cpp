// Reading a file that another program (the game, under Wine) rewrites in place:
// POSIX has no share modes to keep it out, so a read counts only when the file
// held still through it.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "app/toravell.h"
#include "platform/files/files.h"
#include "program.h"
#include "trash_folder.h"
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
        bool keepTime = false;  // and its modification time set back, as a coarse clock would leave it
    };
    const Case cases[] = {
        {"grows", "a=DM-A\r\nb=DM-B\r\nc=DM-C\r\n", {"a=DM-A", "b=DM-B", "c=DM-C"}},
        {"keeps its size", "x=DM-X\r\ny=DM-Y\r\n", {"x=DM-X", "y=DM-Y"}},
        {"keeps its size and time", "x=DM-X\r\ny=DM-Y\r\n", {"x=DM-X", "y=DM-Y"}, true},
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
                if (restarts == 0 && lines.empty()) {
                    struct stat before {};
                    ::stat("Cache.ini", &before);
                    std::fstream(root / "Cache.ini", std::ios::in | std::ios::out) << c.change;
                    const struct timespec times[2] = {before.st_atim, before.st_mtim};
                    if (c.keepTime) ::utimensat(AT_FDCWD, "Cache.ini", times, 0);
                }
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

// How many rounds a race runs: a few hundred by default, more when asked for
// (TORAVELL_RACE_RUNS) to measure.
int raceRuns(int byDefault) {
    const char* asked = std::getenv("TORAVELL_RACE_RUNS");
    return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : byDefault;
}

// The game rewriting its index in place, as it does: truncate, then write,
// again and again, alternating between versions, until told to stop.
class IndexWriter {
public:
    IndexWriter(std::filesystem::path file, std::vector<std::string> versions, std::chrono::microseconds pause)
        : thread_([=, this] {
              for (std::size_t i = 0; !stop_; ++i) {
                  {
                      std::ofstream out(file, std::ios::binary | std::ios::trunc);
                      out << versions[i % versions.size()];
                  }
                  std::this_thread::sleep_for(pause);
              }
          }) {}
    ~IndexWriter() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string indexOf(const std::string& prefix, int from, int to) {
    std::string text = "[Cache]\r\n";
    for (int i = from; i < to; ++i) text += prefix + std::to_string(i) + "=DM-" + prefix + std::to_string(i) + "\r\n";
    return text;
}

TEST_F(ConsistentRead, ARaceWithTheGameGivesTheOldIndexOrTheNewNeverAMixture) {
    // Same-size versions too: a size check alone cannot tell them apart.
    const std::vector<std::string> versions = {indexOf("a", 0, 200), indexOf("b", 0, 200), indexOf("c", 0, 50)};
    std::vector<Lines> whole;
    for (const std::string& v : versions) {
        Lines lines;
        forEachLine(v, [&](std::string_view l) {
            lines.emplace_back(l);
            return true;
        });
        whole.push_back(lines);
    }
    write("Cache.ini", versions[0]);
    const int runs = raceRuns(500);
    int torn = 0, refused = 0;
    {
        IndexWriter game(root / "Cache.ini", versions, std::chrono::microseconds(1000));
        for (int run = 0; run < runs; ++run) {
            Lines lines;
            const bool read = readLines("Cache.ini", ShareMode::Read, [&] { lines.clear(); }, [&](std::string_view l) {
                lines.emplace_back(l);
                return true;
            });
            if (!read) {
                ++refused;
            } else if (std::find(whole.begin(), whole.end(), lines) == whole.end()) {
                ++torn;
            }
        }
    }
    std::printf("[ race     ] %d reads of an index rewritten every 1 ms: %d torn, %d refused\n", runs, torn, refused);
    EXPECT_EQ(torn, 0);
}

// Installing everything and emptying while the game rewrites the index: a torn
// read may list fewer maps, but nothing that was not installed is destroyed.
class IndexRace : public testkit::ProgramTest {};

TEST_F(IndexRace, InstallAllAndEmptyLosesNothingWhileTheIndexIsRewritten) {
    const int runs = raceRuns(25);
    int lost = 0, older = 0, torn = 0;
    for (int run = 0; run < runs; ++run) {
        clear();
        testkit::emptyTrash();
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        std::map<std::string, std::string> maps;
        for (int i = 0; i < 8; ++i) {
            // Unique bytes for each map of each run, so no other copy can stand in.
            maps["m" + std::to_string(i) + ".uxx"] = "run " + std::to_string(run) + " map " + std::to_string(i);
            write("m" + std::to_string(i) + ".uxx", maps["m" + std::to_string(i) + ".uxx"]);
        }
        const std::vector<std::string> versions = {indexOf("m", 0, 8), indexOf("m", 0, 3)};
        write("Cache.ini", versions[0]);
        {
            IndexWriter game(root / "Cache.ini", versions, std::chrono::microseconds(run % 2 ? 1000 : 100));
            runProgram({"--install-all", "--empty"}, nullptr, [](Stream, std::string_view) { return true; });
        }
        const auto installed = tree("CustomMaps");
        const auto trashed = testkit::trashedFiles();
        // Every map of one version of the index, or of the other: never a mixture.
        std::set<std::string> names;
        for (const auto& [name, content] : installed) names.insert(name);
        std::set<std::string> all, few;
        for (int i = 0; i < 8; ++i) (i < 3 ? few : all).insert("DM-m" + std::to_string(i) + ".ut3");
        all.insert(few.begin(), few.end());
        if (names == few) {
            ++older;
        } else if (names != all) {
            ++torn;
        }
        for (const auto& [name, content] : maps) {
            bool kept = exists(name) && read(name) == content;
            for (const auto& [n, c] : installed) kept = kept || c == content;
            for (const auto& [n, c] : trashed) kept = kept || c == content;
            if (!kept) ++lost;
        }
    }
    std::printf("[ race     ] %d runs of --install-all --empty against a rewritten index: %d lost, %d torn (%d "
                "took the shorter version)\n",
                runs, lost, torn, older);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace toravell
