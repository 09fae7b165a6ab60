// Durability on a FUSE file system, where a flush of the whole file system
// (syncfs) succeeds and flushes nothing: each copy, and each installed map an
// emptying relies on, must reach the file system as a flush of its own before
// the cache file goes. The file system is a real one, bindfs over a temporary
// folder, run with its debug log, which shows each request it was sent.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "config/settings_file.h"
#include "platform/files/posix_file_helpers.h"
#include "transfer/cache_emptier.h"
#include "transfer/install.h"
#include "working_folder.h"

// Runs installs and emptyings on a logged FUSE mount, then checks the order of the requests the
// file system received. FuseMount is started once for the suite, before any fixture is built, and
// reached through one global pointer. Each OnFuse test sets its working folder up inside the
// mount, notes the log's length and acts; requests() then turns the later log lines into an
// ordered list whose positions are compared. Where no mount can be had, those tests are skipped,
// while the table of file system types at the end still runs.
extern char** environ;

namespace toravell {
namespace {

namespace fs = std::filesystem;

constexpr long kFuseType = 0x65735546;

// Returns the full path of the first executable match, as posix_spawn does no PATH search of its
// own, or an empty string when there is none. Empty PATH entries are passed over.
std::string programInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
    return {};
}

// The first argument must be the program's full path. Returns the child's pid, which the caller
// has to wait for, or -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Appending lets the server and the later fusermount share one log without overwriting each
    // other, and keeps an offset taken earlier valid.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // argv needs writable strings, so the arguments are copied. Pointers are taken only once the
    // copy is complete, and it outlives the call.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// bindfs over a folder of its own for the whole suite, its requests logged.
struct FuseMount {
    fs::path folder, source, mount, log;
    pid_t server = -1;
    std::string unavailable;  // why there is none

    // Each way out either leaves `unavailable` empty with the mount in place, or fills it with the
    // reason. The two earliest returns come before `folder` is set, so the destructor then has
    // nothing to stop or remove.
    FuseMount() {
        const std::string bindfs = programInPath("bindfs"), fusermount = programInPath("fusermount");
        if (bindfs.empty() || fusermount.empty()) {
            unavailable = "bindfs or fusermount is not installed";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            unavailable = "/dev/fuse cannot be opened here";
            return;
        }
        folder = fs::temp_directory_path() / ("toravell-fuse-" + std::to_string(::getpid()));
        source = folder / "source";
        mount = folder / "mount";
        log = folder / "requests.log";
        fs::create_directories(source);
        fs::create_directories(mount);
        // -f keeps it in the foreground, our child; -d logs every request.
        server = spawn({bindfs, "-f", "-d", source.string(), mount.string()}, log.string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            struct statfs fsInfo {};
            // Before the mount is there, statfs already succeeds on the plain folder beneath it,
            // so success alone proves nothing: the type must have turned to FUSE.
            if (::statfs(mount.c_str(), &fsInfo) == 0 && static_cast<long>(fsInfo.f_type) == kFuseType) return;
            int status = 0;
            // A negative pid is tested first because waitpid(-1) would wait for any child. A
            // server that has ended is reaped by this call, so its pid is cleared to keep the
            // destructor from waiting on it or signalling it.
            if (server < 0 || ::waitpid(server, &status, WNOHANG) == server) {
                server = -1;
                unavailable = "bindfs could not mount here: " + readFile(log).substr(0, 300);
                return;
            }
            // The server is still running here and keeps its pid, so the destructor unmounts and
            // reaps it.
            if (std::chrono::steady_clock::now() > deadline) {
                unavailable = "bindfs did not mount in time";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Unmounting makes the foreground server end, and only then is the folder removed, since
    // remove_all would otherwise walk into a live mount. A server still running after ten seconds
    // is terminated.
    ~FuseMount() {
        if (server > 0) {
            const pid_t unmount = spawn({programInPath("fusermount"), "-u", mount.string()}, log.string());
            int status = 0;
            if (unmount > 0) ::waitpid(unmount, &status, 0);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (::waitpid(server, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(server, SIGTERM);
                    ::waitpid(server, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    // The requests logged since `from`, as "fsync <path>", "rename <from> <to>",
    // "unlink <path>", in order: a flush's file found by the handle it was opened with.
    std::vector<std::string> requests(std::size_t from) const {
        // `from` must not lie past the log's end, or substr throws; it is an earlier size of a log
        // that only grows.
        const std::string text = readFile(log).substr(from);
        // "open[7] flags: 0x8001 /a.uxx" gives handle 7 and path /a.uxx. The optional tail keeps a
        // create's mode and umask out of the path.
        static const std::regex opened(R"(^\s*(?:create|open)\[(\d+)\] flags: 0x[0-9a-f]+ (.*?)(?: 0\d+ umask=.*)?$)");
        static const std::regex flushed(R"(^fsync\[(\d+)\])");
        static const std::regex renamed(R"(^rename (\S+) (\S+)$)");
        static const std::regex unlinked(R"(^unlink (\S+)$)");
        std::map<std::string, std::string> handles;
        std::vector<std::string> seen;
        std::stringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            // Handle numbers can be used again after a close, so the latest open replaces the
            // earlier one and a flush is credited to the file now holding the number. A handle
            // opened before `from` gives "fsync " with no path, which matches no file a test asks
            // for.
            if (std::regex_match(line, m, opened)) handles[m[1]] = m[2];
            else if (std::regex_search(line, m, flushed)) seen.push_back("fsync " + handles[m[1]]);
            else if (std::regex_match(line, m, renamed)) seen.push_back("rename " + m[1].str() + " " + m[2].str());
            else if (std::regex_match(line, m, unlinked)) seen.push_back("unlink " + m[1].str());
        }
        return seen;
    }
    std::size_t logSize() const {
        std::error_code ignored;
        const auto size = fs::file_size(log, ignored);
        return ignored ? 0 : static_cast<std::size_t>(size);
    }
};

FuseMount* fuse = nullptr;

// Called while the fixture is constructed, before SetUp can skip the test, so a missing mount has
// to give some value: an empty path.
fs::path mountOrTemporary() { return fuse != nullptr && fuse->unavailable.empty() ? fuse->mount : fs::path(); }

class OnFuse : public testkit::WorkingFolder {
protected:
    OnFuse() : WorkingFolder("UTGame/Cache", mountOrTemporary()) {}
    static void SetUpTestSuite() { fuse = new FuseMount; }
    static void TearDownTestSuite() {
        delete fuse;
        fuse = nullptr;
    }
    void SetUp() override {
        if (!fuse->unavailable.empty()) GTEST_SKIP() << "no FUSE file system to test on: " << fuse->unavailable;
        write(kSettingsFileName, absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        // Taken last, so that the requests made by this set-up stay out of the test's list.
        start_ = fuse->logSize();
    }
    // The path the file system was asked about for a name in the working folder.
    std::string seenAs(const std::string& name) const {
        return "/" + fs::relative(root / name, fuse->mount).generic_string();
    }
    std::vector<std::string> requests() const { return fuse->requests(start_); }
    // An absent entry gives seen.size(), which is greater than every real position. "Flush before
    // deletion" therefore fails by itself when the flush is missing, but a missing deletion would
    // let it pass, so tests assert the deletion first.
    static long at(const std::vector<std::string>& seen, const std::string& entry) {
        return std::find(seen.begin(), seen.end(), entry) - seen.begin();
    }

private:
    std::size_t start_ = 0;
};

TEST_F(OnFuse, EachCopyIsFlushedItselfBeforeItTakesItsNameAndTheCacheGoes) {
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\nc=DM-C\r\n");
    for (const char* key : {"a", "b", "c"}) write(std::string(key) + ".uxx", std::string("map ") + key);
    InstallOptions options;
    options.emptyAfter = true;
    const InstallReport report = installMaps({{"DM-A", "a"}, {"DM-B", "b"}, {"DM-C", "c"}}, options);
    ASSERT_TRUE(report.allInstalled());
    ASSERT_TRUE(report.emptying.has_value());
    const std::vector<std::string> seen = requests();
    for (const char* map : {"DM-A", "DM-B", "DM-C"}) {
        SCOPED_TRACE(map);
        const std::string destination = seenAs(std::string("CustomMaps/") + map + ".ut3");
        // The temporary name is not known beforehand, so the rename is found by its target. The
        // space compared along with it stops a longer path with the same ending from matching.
        const auto renamed = std::find_if(seen.begin(), seen.end(), [&](const std::string& e) {
            return e.rfind("rename ", 0) == 0 && e.size() > destination.size() &&
                   e.compare(e.size() - destination.size() - 1, std::string::npos, " " + destination) == 0;
        });
        ASSERT_NE(renamed, seen.end()) << ::testing::PrintToString(seen);
        // Cuts out the source: for "rename /t /d", 12 characters less 7, 2 and 1 leaves 2, which
        // is "/t".
        const std::string temporary = renamed->substr(7, renamed->size() - 7 - destination.size() - 1);
        EXPECT_LT(at(seen, "fsync " + temporary), renamed - seen.begin()) << ::testing::PrintToString(seen);
    }
    // And all that before any cache file goes.
    const long firstUnlink = std::find_if(seen.begin(), seen.end(), [](const std::string& e) {
                                 return e.rfind("unlink ", 0) == 0 && e.find(".uxx") != std::string::npos;
                             }) - seen.begin();
    ASSERT_LT(firstUnlink, static_cast<long>(seen.size())) << ::testing::PrintToString(seen);
    // A run that copied and deleted map by map would pass the checks above. With flush, unlink,
    // flush at 0, 1 and 2, the last flush fails here, as 2 is not below 1.
    for (std::size_t k = 0; k < seen.size(); ++k) {
        if (seen[k].rfind("fsync ", 0) == 0 && seen[k].find("/toravell-") != std::string::npos) {
            EXPECT_LT(static_cast<long>(k), firstUnlink) << ::testing::PrintToString(seen);
        }
    }
    EXPECT_EQ(tree("CustomMaps"), (std::map<std::string, std::string>{
                                      {"DM-A.ut3", "map a"}, {"DM-B.ut3", "map b"}, {"DM-C.ut3", "map c"}}));
}

TEST_F(OnFuse, EmptyingFlushesEachInstalledMapItselfBeforeItsCacheFileGoes) {
    // Installed by another program: the copies may still be only in memory.
    write("Cache.ini", "a=DM-A\r\nb=DM-B\r\n");
    for (const char* key : {"a", "b"}) {
        write(std::string(key) + ".uxx", std::string("map ") + key);
        write(std::string("CustomMaps/DM-") + static_cast<char>(std::toupper(key[0])) + ".ut3", std::string("map ") + key);
    }
    const EmptyReport report = emptyCacheFiles();
    EXPECT_EQ(report.installedDeleted, 2u);
    const std::vector<std::string> seen = requests();
    for (const auto& [cache, map] : {std::pair{"a.uxx", "CustomMaps/DM-A.ut3"}, std::pair{"b.uxx", "CustomMaps/DM-B.ut3"}}) {
        SCOPED_TRACE(map);
        const long deleted = at(seen, "unlink " + seenAs(cache));
        // Without this, a deletion that never happened would count as seen.size(), and any flush
        // would seem to precede it.
        ASSERT_LT(deleted, static_cast<long>(seen.size())) << ::testing::PrintToString(seen);
        EXPECT_LT(at(seen, "fsync " + seenAs(map)), deleted) << ::testing::PrintToString(seen);
    }
    EXPECT_FALSE(exists("a.uxx") || exists("b.uxx"));
}

TEST(FileSystemTypes, OnlyLocalOnesAreTrustedWithOneFlushOfTheWhole) {
    struct Case {
        const char* name;
        unsigned long type;
        bool whole;
    };
    const Case cases[] = {
        {"ext4", 0xEF53, true},         {"xfs", 0x58465342, true},     {"btrfs", 0x9123683E, true},
        {"tmpfs", 0x01021994, true},    {"FUSE", 0x65735546, false},   {"NFS", 0x6969, false},
        {"CIFS", 0xFF534D42, false},    {"SMB2", 0xFE534D42, false},   {"SMB", 0x517B, false},
        {"unknown", 0x12345678, false}, {"9p", 0x01021997, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // statfs's f_type is a signed word: a high bit must not change the answer.
        EXPECT_EQ(flushesWholeFileSystem(static_cast<long>(static_cast<int>(c.type))), c.whole);
        // Where long has 64 bits, 0x9123683E stays positive here but is negative through the int
        // cast above; both forms must give btrfs the same answer.
        EXPECT_EQ(flushesWholeFileSystem(static_cast<long>(c.type)), c.whole);
    }
}

}  // namespace
}  // namespace toravell
