// The program itself, as a script, a schedule or a terminal runs it: a reader
// that goes away, an interrupt in the middle of an install, progress only on a
// terminal.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "working_folder.h"

// Spawns the built program as a real child process and judges it from outside, by its exit code,
// the text on its two output streams and the files it leaves. The fixture lays out settings, index
// and map files. Each test then makes its pipes or pseudo-terminal, starts the child, closes its
// own copies of the child's ends, reads to the end and only then waits for the exit. A write end
// left open in the test would keep readAll from ever seeing the end, and waiting first could hang
// on a full pipe.
extern char** environ;

namespace toravell {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    pid_t pid = -1;
    int out = -1, err = -1;  // our ends, or -1
};

// Starts the program in the working folder; its standard output and error go
// to `out` and `err` (closed here once the program has them).
pid_t start(const std::vector<std::string>& arguments, int out, int err) {
    // The pipes are made with O_CLOEXEC, but a descriptor duplicated onto 1 or 2 loses that flag.
    // The child therefore keeps just these two, and its inherited copies of the pipe ends close at
    // exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::vector<std::string> args{TORAVELL_PROGRAM_FILE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of `args`, so `args` has to be complete before this loop
    // and unchanged until the spawn is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    // A read of 0 (all write ends closed) and a read of -1 (an error) both end the loop, so an
    // error looks like the end of the text.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

int exitOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is reported as a shell does it: SIGPIPE, 13, becomes 141 and cannot be
    // mistaken for an ordinary exit with 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Program : public testkit::WorkingFolder {
protected:
    void SetUp() override {
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
    }
    // Writes k0.uxx, k1.uxx and so on, and an index that names them DM-Map0, DM-Map1. The fill
    // letter repeats after 26 files, so k26 holds 'a' again.
    void writeMaps(int count, std::size_t size) {
        std::string index = "[Cache]\r\n";
        for (int i = 0; i < count; ++i) {
            index += "k" + std::to_string(i) + "=DM-Map" + std::to_string(i) + "\r\n";
            write("k" + std::to_string(i) + ".uxx", std::string(size, static_cast<char>('a' + i % 26)));
        }
        write("Cache.ini", index);
    }
    std::size_t inCustomMaps(const std::string& prefix) const {
        std::size_t n = 0;
        // rfind at position 0 tests for a prefix, and the bool adds 0 or 1. An empty prefix counts
        // every entry, temporary files included.
        for (const auto& e : fs::directory_iterator(root / "CustomMaps")) n += e.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(Program, EndsQuietlyWithOneWhenItsReaderGoesAway) {
    writeMaps(1, 1);
    std::string index = "[Cache]\r\n";
    // The listing has to outgrow the pipe's buffer, or the program could finish writing before its
    // reader is gone.
    for (int i = 0; i < 100000; ++i) index += "k" + std::to_string(i) + "=DM-Map" + std::to_string(i) + "\r\n";
    write("Cache.ini", index);
    int out[2], err[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    const pid_t pid = start({"--list"}, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    char first[16];
    // Waiting for the first bytes makes sure the program is already writing when the read end is
    // closed.
    ASSERT_GT(::read(out[0], first, sizeof first), 0);
    ::close(out[0]);  // as `head -1` does
    const std::string said = readAll(err[0]);
    ::close(err[0]);
    EXPECT_EQ(exitOf(pid), 1) << "neither success nor a death by SIGPIPE";
    EXPECT_EQ(said, "");
}

TEST_F(Program, AnInterruptStopsBetweenMapsReportsThemAndNeverEmpties) {
    // SIGHUP: the terminal it ran in was closed.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Each signal starts from a fresh layout, so that maps installed under the previous one
        // are not counted again.
        clear();
        SetUp();
        writeMaps(6000, 2048);
        int out[2], err[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
        const pid_t pid = start({"--install-all", "--empty"}, out[1], err[1]);
        ::close(out[1]);
        ::close(err[1]);
        // Once copying has begun.
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (inCustomMaps("") == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(pid, signal);
        std::string printed, problems;
        // Both streams are drained at once. Reading one to its end while the other filled up would
        // block the program, and the test with it.
        std::thread errors([&] { problems = readAll(err[0]); });
        printed = readAll(out[0]);
        errors.join();
        ::close(out[0]);
        ::close(err[0]);
        // An unhandled SIGTERM would give 143 and an unhandled SIGHUP 129. For SIGINT, whose plain
        // death also gives 130, the summary checked below shows that the program ended in its own
        // way.
        EXPECT_EQ(exitOf(pid), 130) << problems;
        const std::size_t installed = inCustomMaps("DM-Map");
        EXPECT_GT(installed, 0u);
        EXPECT_LT(installed, 6000u) << "it ran to the end before the interrupt";
        EXPECT_EQ(inCustomMaps("toravell-"), 0u) << "a temporary file was left";
        // Every map installed is reported, and nothing was emptied.
        std::size_t reported = 0;
        // The closing summary also begins with "Installed", but a number follows there instead of
        // "DM-Map", so it is not counted.
        for (std::size_t at = 0; (at = printed.find("Installed DM-Map", at)) != std::string::npos; ++at) ++reported;
        EXPECT_EQ(reported, installed);
        EXPECT_NE(printed.find("Installed " + std::to_string(installed) + " of 6000 maps."), std::string::npos) << printed;
        EXPECT_NE(problems.find("Stopped by an interrupt"), std::string::npos) << problems;
        EXPECT_TRUE(exists("Cache.ini") && exists("k0.uxx") && exists("k5999.uxx"));
    }
}

TEST_F(Program, ShowsProgressOnATerminalOnly) {
    writeMaps(3, 16);
    // A terminal: a pseudo-terminal's far end.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // The far end can be opened only after grantpt and unlockpt. O_NOCTTY keeps either end from
    // becoming the test's controlling terminal.
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int near = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(near, 0);
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    pid_t pid = start({"--install-all"}, out[1], near);
    ::close(out[1]);
    ::close(near);
    const std::string printed = readAll(out[0]);
    ::close(out[0]);
    EXPECT_EQ(exitOf(pid), 0);
    std::string shown;
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    // The program has exited by now, so what it showed is waiting in the terminal. Non-blocking
    // reads end the loop where a blocking one could wait for more.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
    ::close(terminal);
    EXPECT_NE(shown.find("1 of 3: DM-Map0"), std::string::npos) << shown;
    EXPECT_EQ(printed.find('\r'), std::string::npos) << "progress on standard output";

    // A script's log: no progress at all.
    fs::remove_all(root / "CustomMaps");
    int err[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    pid = start({"--install-all"}, out[1], err[1]);
    ::close(out[1]);
    ::close(err[1]);
    // Draining one stream after the other is enough here, since three maps print far less than a
    // pipe holds.
    readAll(out[0]);
    const std::string logged = readAll(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    EXPECT_EQ(exitOf(pid), 0);
    EXPECT_EQ(logged, "");
}

}  // namespace
}  // namespace toravell
