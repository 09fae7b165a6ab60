// Finding the game's Cache folder from anywhere, in a fake home holding Wine and
// Proton prefixes as players have them.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "app/toravell.h"
#include "catalogue/cache_folder.h"
#include "platform/places/places.h"
#include "platform/places/steam_libraries.h"
#include "program.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr const char* kGameCache = "My Games/Unreal Tournament 3/UTGame/Cache";

// HOME and WINEPREFIX of a fake home for the test's length.
class FakeHome : public testkit::WorkingFolder {
protected:
    FakeHome() : testkit::WorkingFolder("Downloads") {
        for (const char* name : kVariables)
            if (const char* v = std::getenv(name)) saved_[name] = v;
        home = base / "home";
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("WINEPREFIX");
        ::unsetenv("XDG_DATA_HOME");  // the real one would lead to the real Steam
    }
    ~FakeHome() override {
        for (const char* name : kVariables) {
            if (saved_.count(name)) ::setenv(name, saved_[name].c_str(), 1);
            else ::unsetenv(name);
        }
    }

    // A game Cache folder under a prefix's user's Documents, its index dated
    // `age` seconds back.
    fs::path gameCache(const fs::path& prefix, const std::string& documents, int age, const std::string& index) {
        const fs::path cache = prefix / "drive_c" / "users" / "player" / documents / kGameCache;
        fs::create_directories(cache);
        std::ofstream(cache / "Cache.ini", std::ios::binary) << index;
        struct timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= age;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, (cache / "Cache.ini").c_str(), times, 0);
        return cache;
    }

    fs::path home;

private:
    static constexpr const char* kVariables[] = {"HOME", "WINEPREFIX", "XDG_DATA_HOME"};
    std::map<std::string, std::string> saved_;
};

TEST_F(FakeHome, TakesTheGameCacheWhoseIndexChangedLast) {
    const fs::path wine = gameCache(home / ".wine", "Documents", 3600, "a=DM-Wine\r\n");
    const fs::path proton =
        gameCache(home / ".local/share/Steam/steamapps/compatdata/13210/pfx", "My Documents", 60, "b=DM-Proton\r\n");
    EXPECT_EQ(findGameCacheFolder(), proton.string());
    // A Steam library elsewhere, listed in Steam's own file, is searched too.
    fs::create_directories(home / ".local/share/Steam/steamapps");
    std::ofstream(home / ".local/share/Steam/steamapps/libraryfolders.vdf")
        << "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" << (base / "games").string() << "\"\n\t}\n}\n";
    const fs::path library = gameCache(base / "games/steamapps/compatdata/13210/pfx", "Documents", 10, "c=DM-Lib\r\n");
    EXPECT_EQ(findGameCacheFolder(), library.string());
    // $WINEPREFIX, Lutris-style ~/Games prefixes: the newest still wins.
    const fs::path own = gameCache(base / "prefix", "Documents", 5, "d=DM-Own\r\n");
    ::setenv("WINEPREFIX", (base / "prefix").c_str(), 1);
    EXPECT_EQ(findGameCacheFolder(), own.string());
    const fs::path lutris = gameCache(home / "Games/unreal-tournament-3", "Documents", 1, "e=DM-Lutris\r\n");
    EXPECT_EQ(findGameCacheFolder(), lutris.string());
    (void)wine;
}

TEST_F(FakeHome, StartsInTheFoundCacheFolderOnlyWhenTheWorkingFolderIsNone) {
    gameCache(home / ".wine", "Documents", 60, "a=DM-Found\r\n");
    const auto listFrom = [](std::vector<std::string> arguments) {
        std::string out;
        runProgram(arguments, [] () -> Desktop& { throw std::logic_error("no window wanted"); },
                   [&](Stream, std::string_view text) { out.append(text); return true; });
        return out;
    };
    // Downloads is no Cache folder: the game's is found.
    EXPECT_EQ(listFrom({"--list"}), "DM-Found\n");
    // A Cache folder stays the working folder, and so does a Cache folder asked for.
    fs::create_directories(base / "Mine/UTGame/Cache");
    std::ofstream(base / "Mine/UTGame/Cache/Cache.ini") << "m=DM-Mine\r\n";
    fs::current_path(base / "Mine/UTGame/Cache");
    EXPECT_EQ(listFrom({"--list"}), "DM-Mine\n");
    fs::create_directories(base / "Other/Cache");
    std::ofstream(base / "Other/Cache/Cache.ini") << "o=DM-Other\r\n";
    EXPECT_EQ(listFrom({"--list", "--cache", (base / "Other/Cache").string()}), "DM-Other\n");
    // A folder asked for that is none is refused, never searched past.
    EXPECT_EQ(listFrom({"--list", "--cache", (base / "Other").string()}),
              "toravell: " + (base / "Other").string() +
                  " is not the game's Cache folder (a folder named Cache with a Cache.ini in it), so nothing was done.\n");
}

TEST_F(FakeHome, StaysWhereItStartedWhenNoCacheFolderIsFound) {
    EXPECT_FALSE(findGameCacheFolder());
    testkit::ScriptedDesktop desktop;
    static testkit::ScriptedDesktop* shown;
    shown = &desktop;
    desktop.session = [](Application&) {};
    runProgram({}, [] () -> Desktop& { return *shown; });
    EXPECT_EQ(fs::current_path(), root);
    // The start a Cache folder without the files gives.
    EXPECT_EQ(desktop.boxes, std::vector<testkit::Box>{testkit::message("You need to click configuration->Options")});
}

// Where each launcher keeps its prefixes, as a player has it installed.
TEST_F(FakeHome, FindsThePrefixesOfEveryLauncher) {
    const char* prefixes[] = {
        ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/13210/pfx",  // Flatpak Steam
        "snap/steam/common/.local/share/Steam/steamapps/compatdata/13210/pfx",                  // Snap Steam
        "Games/Heroic/Prefixes/Unreal Tournament 3",                                            // Heroic
        "Games/Heroic/Prefixes/default/Unreal Tournament 3",                                    // newer Heroic
        "Games/ut3/prefix",                                                                     // a level down
        ".local/share/bottles/bottles/UT3",                                                     // Bottles
        ".var/app/com.usebottles.bottles/data/bottles/bottles/UT3",                            // Bottles, Flatpak
    };
    for (const char* prefix : prefixes) {
        SCOPED_TRACE(prefix);
        fs::remove_all(home);
        fs::create_directories(home);
        const fs::path cache = gameCache(home / prefix, "Documents", 60, "a=DM-Found\r\n");
        EXPECT_EQ(findGameCacheFolder(), cache.string());
    }
}

// A game run under Wine may make its folders in another case than Windows shows.
TEST_F(FakeHome, FindsFolderNamesInAnotherCaseBelowAPrefix) {
    const fs::path cache = home / ".wine/drive_c/users/player/Documents/my games/unreal tournament 3/utgame/cache";
    fs::create_directories(cache);
    std::ofstream(cache / "Cache.ini") << "a=DM-Lower\r\n";
    EXPECT_EQ(findGameCacheFolder(), cache.string());
}

// A scheduled run that emptied the game's Cache folder comes back to it, not
// to an older Cache folder of another prefix that still has its index.
TEST_F(FakeHome, CountsAnEmptiedCacheFolderByWhenItWasEmptied) {
    gameCache(home / ".wine", "Documents", 3600, "a=DM-Old\r\n");
    const fs::path emptied =
        gameCache(home / ".local/share/Steam/steamapps/compatdata/13210/pfx", "Documents", 60, "b=DM-Emptied\r\n");
    fs::remove(emptied / "Cache.ini");  // the folder's own time is now
    EXPECT_EQ(findGameCacheFolder(), emptied.string());
}

// ~/.steam/steam is a link to the Steam root, which libraryfolders.vdf lists
// again: each prefix, and each Documents folder, is visited once.
TEST_F(FakeHome, VisitsEachPrefixOnce) {
    const fs::path steam = home / ".local/share/Steam";
    gameCache(steam / "steamapps/compatdata/13210/pfx", "Documents", 60, "a=DM-Once\r\n");
    fs::create_directory_symlink("Documents", steam / "steamapps/compatdata/13210/pfx/drive_c/users/player/My Documents");
    fs::create_directories(home / ".steam");
    fs::create_directory_symlink(steam, home / ".steam/steam");
    fs::create_directory_symlink(steam, home / ".steam/root");
    std::ofstream(steam / "steamapps/libraryfolders.vdf")
        << "\"libraryfolders\" { \"0\" { \"path\" \"" << steam.string() << "\" } \"1\" { \"path\" \""
        << (home / ".steam/steam").string() << "\" } }";
    EXPECT_EQ(documentsFolders().size(), 1u);
}

// Steam's library list is outside input: a FIFO would block the start for
// good, and a link to /dev/zero never end. Only a regular file is read.
TEST_F(FakeHome, ReadsOnlyARegularFileAsSteamsLibraryList) {
    const fs::path steam = home / ".local/share/Steam";
    const fs::path cache = gameCache(steam / "steamapps/compatdata/13210/pfx", "Documents", 60, "a=DM-Here\r\n");
    const fs::path list = steam / "steamapps/libraryfolders.vdf";
    for (const char* kind : {"fifo", "/dev/zero"}) {
        SCOPED_TRACE(kind);
        fs::remove(list);
        if (std::string(kind) == "fifo") ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        else fs::create_symlink(kind, list);
        auto found = std::make_shared<std::promise<std::optional<std::string>>>();
        std::future<std::optional<std::string>> result = found->get_future();
        std::thread([found] { found->set_value(findGameCacheFolder()); }).detach();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the search hangs";
        EXPECT_EQ(result.get(), cache.string());
    }
}

// A folder that cannot be opened is not "not a folder": the reason is the system's.
TEST_F(FakeHome, SaysWhyAFolderAskedForCannotBeTheCacheFolder) {
    fs::create_directory_symlink(base / "loop", base / "loop");
    std::string err;
    const int code = runProgram({"--list", "--cache", (base / "loop").string()},
                                [] () -> Desktop& { throw std::logic_error("no window wanted"); },
                                [&](Stream stream, std::string_view text) {
                                    if (stream == Stream::Err) err.append(text);
                                    return true;
                                });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err, "toravell: " + (base / "loop").string() +
                       " cannot be opened (Too many levels of symbolic links), so it cannot be the Cache folder.\n");
}

TEST(SteamLibraries, ReadsEveryLibraryPathOfBothFormats) {
    struct Case {
        const char* what;
        std::string vdf;
        Strings paths;
    };
    const Case cases[] = {
        {"current", R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/me/.local/share/Steam"
		"label"		""
		"apps"
		{
			"13210"		"7310012345"
		}
	}
	"1"
	{
		"path"		"/mnt/games/Steam Library"
	}
})",
         {"/home/me/.local/share/Steam", "/mnt/games/Steam Library"}},
        {"older", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n\t\"1\"\t\t\"/mnt/lib\"\n}\n",
         {"/mnt/lib"}},
        {"escapes", "\"libraryfolders\" { \"0\" { \"path\" \"D:\\\\Steam \\\"2\\\"\" } }", {"D:\\Steam \"2\""}},
        {"cut off", "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/b", {"/a"}},
        {"not a vdf", "<html>", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(steamLibraryPaths(c.vdf), c.paths);
    }
}

}  // namespace
}  // namespace toravell
