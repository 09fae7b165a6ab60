// Finding the game's Cache folder from anywhere, in a fake home holding Wine and
// Proton prefixes as players have them.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/toravell.h"
#include "catalogue/cache_folder.h"
#include "platform/places.h"
#include "platform/steam_libraries.h"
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
        for (const char* name : {"HOME", "WINEPREFIX"})
            if (const char* v = std::getenv(name)) saved_[name] = v;
        home = base / "home";
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("WINEPREFIX");
    }
    ~FakeHome() override {
        for (const char* name : {"HOME", "WINEPREFIX"}) {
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
    // A Cache folder stays the working folder, and so does any folder asked for.
    fs::create_directories(base / "Mine/UTGame/Cache");
    std::ofstream(base / "Mine/UTGame/Cache/Cache.ini") << "m=DM-Mine\r\n";
    fs::current_path(base / "Mine/UTGame/Cache");
    EXPECT_EQ(listFrom({"--list"}), "DM-Mine\n");
    fs::create_directories(base / "Other");
    std::ofstream(base / "Other/Cache.ini") << "o=DM-Other\r\n";
    EXPECT_EQ(listFrom({"--list", "--cache", (base / "Other").string()}), "DM-Other\n");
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
