// A save and an install killed at random moments, many times: the file is always
// the old one or the new one, never a part of either, and the temporary files
// the killed runs left are gone once the next run has written.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "app/toravell.h"
#include "config/settings_file.h"
#include "transfer/install.h"
#include "trash_folder.h"
#include "working_folder.h"

namespace toravell {
namespace {

using Clock = std::chrono::steady_clock;

class KilledRuns : public testkit::WorkingFolder {
protected:
    // In memory where the system offers it: hundreds of large writes would
    // otherwise wait on the disk, and renames are atomic there all the same.
    KilledRuns() : WorkingFolder("UTGame/Cache", std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "") {
        useOwnTrash();
    }
    explicit KilledRuns(const std::filesystem::path& under) : WorkingFolder("UTGame/Cache", under) {}
    ~KilledRuns() override {
        if (!ownTrash_) return;
        if (dataHomeWas_) ::setenv("XDG_DATA_HOME", dataHomeWas_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }

    // A trash in the test's own folder, on the same file system as the maps
    // (never the mount's shared one), which goes with that folder.
    void useOwnTrash() {
        ownTrash_ = true;
        const char* was = std::getenv("XDG_DATA_HOME");
        dataHomeWas_ = was != nullptr ? std::optional<std::string>(was) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    }

    // Runs `work` in a child process and kills it after `after`, unless it ended
    // by then; true when it was killed.
    template <class Work>
    static bool runAndKill(Work work, std::chrono::microseconds after) {
        const pid_t child = ::fork();
        if (child == 0) {
            work();
            ::_exit(0);
        }
        const auto deadline = Clock::now() + after;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return WIFSIGNALED(status);
    }

    // How long one run of `work` takes when nothing kills it.
    template <class Work>
    static std::chrono::microseconds timeOf(Work work) {
        const auto start = Clock::now();
        runAndKill(work, std::chrono::seconds(5));
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    }

    std::size_t temporaries(const std::string& folder) const {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            if (entry.path().filename().string().rfind("toravell-", 0) == 0) ++n;
        return n;
    }

    std::mt19937 random{20261216};

private:
    bool ownTrash_ = false;
    std::optional<std::string> dataHomeWas_;
};

TEST_F(KilledRuns, ASaveLeavesTheOldSettingOrTheNew) {
    // Long values make a write take long enough to be killed in the middle.
    const std::string values[] = {std::string(256 << 10, 'a'), std::string(128 << 10, 'b')};
    write(kSettingsFileName, values[0] + "\r\n");
    const auto duration = timeOf([&] { WriteCustomMapsFolder(values[1]); });
    int killed = 0;
    for (int run = 0; run < 600; ++run) {
        const std::string& next = values[run % 2];
        const std::string before = read(kSettingsFileName);
        std::uniform_int_distribution<long> moment(0, duration.count());
        killed += runAndKill([&] { WriteCustomMapsFolder(next); }, std::chrono::microseconds(moment(random)));
        const std::string after = read(kSettingsFileName);
        ASSERT_TRUE(after == before || after == next + "\r\n") << "run " << run << ": " << after.size() << " bytes";
    }
    EXPECT_GT(killed, 0);
    runAndKill([&] { WriteCustomMapsFolder("/maps"); }, std::chrono::seconds(5));
    EXPECT_EQ(read(kSettingsFileName), "/maps\r\n");
    EXPECT_EQ(temporaries("."), 0u);
}

TEST_F(KilledRuns, AnInstallLeavesTheOldMapOrTheNew) {
    const std::string maps[] = {std::string(8 << 20, 'o'), std::string(8 << 20, 'n')};
    write(kSettingsFileName, absolute("CustomMaps") + "\r\n");
    write("Cache.ini", "big=DM-Big\r\n");
    write("CustomMaps/DM-Big.ut3", maps[0]);
    const auto install = [] { installMaps({{"DM-Big", "big"}}, {}); };
    write("big.uxx", maps[1]);
    const auto duration = timeOf(install);
    int killed = 0;
    std::size_t leftBehind = 0;
    for (int run = 0; run < 250; ++run) {
        write("big.uxx", maps[run % 2]);
        const std::string before = read("CustomMaps/DM-Big.ut3");
        std::uniform_int_distribution<long> moment(0, duration.count());
        killed += runAndKill(install, std::chrono::microseconds(moment(random)));
        const std::string after = read("CustomMaps/DM-Big.ut3");
        ASSERT_TRUE(after == before || after == maps[run % 2]) << "run " << run << ": " << after.size() << " bytes";
        leftBehind = std::max(leftBehind, temporaries("CustomMaps"));
    }
    EXPECT_GT(killed, 0);
    EXPECT_LE(leftBehind, 2u) << "each run removes what the killed ones before it left";
    runAndKill(install, std::chrono::seconds(10));
    EXPECT_EQ(temporaries("CustomMaps"), 0u);
}

// An install with emptying killed at any moment, followed by a normal run, as a
// schedule would: every map's bytes are in the custom maps folder or the trash.
class KilledEmptying : public KilledRuns {
protected:
    // The home trash's file system: a trash on another one would be a copy away.
    KilledEmptying() : KilledRuns("") {}
};

TEST_F(KilledEmptying, AKilledInstallAllWithEmptyingLosesNoMap) {
    const char* asked = std::getenv("TORAVELL_KILL_RUNS");
    const int runs = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 40;
    const auto installAll = [] { runProgram({"--install-all", "--empty"}, nullptr, [](Stream, std::string_view) { return true; }); };
    std::map<std::string, std::string> maps;
    const auto prepare = [&](int run) {
        clear();
        testkit::emptyTrash();
        maps.clear();
        write(kSettingsFileName, absolute("CustomMaps") + "\r\n");
        std::string index = "[Cache]\r\n";
        for (int i = 0; i < 12; ++i) {
            const std::string key = "k" + std::to_string(i);
            // Unique bytes: no map of an earlier run can stand in for one of this run.
            maps[key] = "run " + std::to_string(run) + " map " + std::to_string(i) + std::string(32 << 10, 'm');
            write(key + ".uxx", maps[key]);
            // One map is in the cache but not in the index, one is already installed.
            if (i != 5) index += key + "=DM-" + key + "\r\n";
        }
        write("CustomMaps/DM-k7.ut3", maps["k7"]);
        write("Cache.ini", index);
    };
    prepare(-1);
    auto duration = timeOf(installAll);
    int killed = 0, lost = 0;
    for (int run = 0; run < runs; ++run) {
        prepare(run);
        std::uniform_int_distribution<long> moment(0, duration.count());
        const bool wasKilled = runAndKill(installAll, std::chrono::microseconds(moment(random)));
        killed += wasKilled;
        // A busy machine makes runs slower or faster: keep the moments within them.
        duration = wasKilled ? duration * 21 / 20 : duration * 9 / 10;
        runAndKill(installAll, std::chrono::seconds(60));  // the schedule's next run, a process of its own
        const auto installed = tree("CustomMaps");
        const auto trashed = testkit::trashedFiles();
        for (const auto& [key, content] : maps) {
            bool kept = exists(key + ".uxx") && read(key + ".uxx") == content;
            for (const auto& [n, c] : installed) kept = kept || c == content;
            for (const auto& [n, c] : trashed) kept = kept || c == content;
            if (!kept) ++lost;
        }
        EXPECT_EQ(temporaries("CustomMaps"), 0u);
    }
    std::printf("[ kill     ] %d runs of --install-all --empty, %d killed: %d maps lost\n", runs, killed, lost);
    EXPECT_GT(killed, 0);
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace toravell
