// What only the Windows build can show: another program holding a file open
// for writing, the way the game holds Cache.ini, and 8.3 short names.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "config/settings_file.h"
#include "platform/files/files.h"
#include "program.h"
#include "raises.h"

namespace toravell {
namespace {

using testkit::errorBox;
using Boxes = std::vector<testkit::Box>;
using Strings = std::vector<std::string>;

// Another program's handle on a file, open for writing while others may read
// and write, as a game keeps its index open.
class HeldForWriting {
public:
    // OPEN_EXISTING means the file must be written before this is built. Sharing is checked both
    // ways: while this handle can write, another open that does not itself share writing is
    // refused, though this one lets readers in.
    explicit HeldForWriting(const std::string& name)
        : handle_(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        // An ASSERT cannot be used in a constructor, so a failed open is recorded here and the
        // test runs on.
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE);
    }
    ~HeldForWriting() { CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    HeldForWriting(const HeldForWriting&) = delete;
    HeldForWriting& operator=(const HeldForWriting&) = delete;

private:
    HANDLE handle_;
};

using ShareModes = testkit::ProgramTest;

TEST_F(ShareModes, ASettingsFileHeldForWritingPassesTheTestButCannotBeRead) {
    write("quillane.zq", "C:\\Maps\r\n");
    HeldForWriting writer("quillane.zq");
    EXPECT_TRUE(CanOpenSettingsFile());
    // The same held file that passed the test above raises here, once it is really read.
    EXPECT_EQ(testkit::raisedText(ReadCustomMapsFolder), "Cannot open file quillane.zq");
}

TEST_F(ShareModes, AnIndexHeldForWritingIsFoundButCannotBeRead) {
    write("quillane.zq", "C:\\Maps\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    // Started before the file is held, because an index that cannot be read at start-up ends the
    // program, as the next test shows.
    start();
    {
        HeldForWriting game("Cache.ini");
        // Run as an event, so that the error raised inside comes out as the box expected below
        // instead of leaving the test.
        program().app.handleEvent([&] { form1().ListCachedMaps(); });
    }
    EXPECT_EQ(boxes(), Boxes{errorBox("Cannot open file Cache.ini.")});
    // The index names DM-A, yet a listing that fails must leave both lists empty.
    EXPECT_EQ(mapList(), Strings{});
    EXPECT_EQ(keyList(), Strings{});
}

TEST_F(ShareModes, AnIndexHeldForWritingAtStartUpEndsTheProgramAfterItsBox) {
    write("quillane.zq", "C:\\Maps\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    HeldForWriting game("Cache.ini");
    testkit::ScriptedDesktop desktop;
    desktop.session = [](Application&) { ADD_FAILURE() << "the main window was shown"; };
    // The exit code is 0 even though an error ended the program.
    EXPECT_EQ(runToravell(desktop), 0);
    EXPECT_EQ(desktop.events, Strings{"box Cannot open file Cache.ini."});
}

TEST_F(ShareModes, AnEmptyingLeavesAFileHeldOpenAndGoesOn) {
    write("quillane.zq", "C:\\Maps\r\n");
    write("a.uxx", "A");
    write("b.uxx", "B");
    // Shares reading but not deletion, so b.uxx can be read but neither deleted nor moved away
    // while this is open.
    HANDLE held = CreateFileA("b.uxx", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    start();
    user().click(form1().BitBtn53);
    CloseHandle(held);
    EXPECT_EQ(tree(), (std::map<std::string, std::string>{{"quillane.zq", "C:\\Maps\r\n"}, {"b.uxx", "B"}}));
    ASSERT_EQ(boxes().size(), 1u);
    // Finding the words at position 0 checks how the text begins; the reason after the file's name
    // is left open.
    EXPECT_EQ(boxes()[0].text.rfind("The Cache folder was not emptied: this file stayed in it:\nb.uxx: ", 0), 0u)
        << boxes()[0].text;
}

TEST_F(ShareModes, AShortNameMatchIsNoMatch) {
    // Windows can also match a pattern against a short name, whose extension is cut to three
    // letters: c.uxxx may then answer to *.uxx, and d.ini2 to *.ini.
    write("c.uxxx", "");
    write("d.ini2", "");
    write("e.uxx", "");
    EXPECT_EQ(findEntries("*.uxx"), Strings{"e.uxx"});
    EXPECT_EQ(findEntries("*.ini"), Strings{});
}

TEST(WindowsPaths, AreAbsoluteFromADriveOrAShare) {
    struct Case {
        const char* path;
        bool absolute;
    };
    // C:maps depends on the current folder of drive C and \maps on the current drive, so neither
    // is absolute. Three backslashes and an x lack a server name.
    const Case cases[] = {
        {"C:\\Games\\CustomMaps", true}, {"C:\\", true},   {"d:/maps", true},     {"\\\\server\\maps", true},
        {"C:maps", false},               {"C:", false},    {"\\maps", false},     {"maps", false},
        {"", false},                     {"Edit1", false}, {"\\\\\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isAbsolutePath(c.path), c.absolute);
    }
}

// A scanner or the shell opens a new map for a moment, with no sharing at all:
// the install waits for it rather than failing the map.
TEST_F(ShareModes, AMapHeldOpenForAMomentIsStillReplaced) {
    write("CustomMaps/DM-A.ut3", "old");
    write("a.uxx", "new map");
    HANDLE held = CreateFileA("CustomMaps\\DM-A.ut3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Lets go after 200 ms, while the copy below is already trying; a copy that gave up at its
    // first refusal would fail.
    std::thread scanner([held] {
        Sleep(200);
        CloseHandle(held);
    });
    const Status copied = copyFileReplacing("a.uxx", "CustomMaps\\DM-A.ut3");
    // Joined before any check, since destroying a thread that is still joinable ends the whole
    // process.
    scanner.join();
    EXPECT_TRUE(copied.ok) << copied.reason;
    EXPECT_EQ(read("CustomMaps/DM-A.ut3"), "new map");
}

TEST_F(ShareModes, ACacheFileHeldOpenForAMomentIsStillCopied) {
    // A scanner looks at a file the game just wrote, letting no one else in.
    write("a.uxx", "new map");
    // Here the source is held, not the target, so it is the reading side of the copy that has to
    // wait.
    HANDLE held = CreateFileA("a.uxx", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread scanner([held] {
        Sleep(200);
        CloseHandle(held);
    });
    makeFolder("CustomMaps");
    const Status copied = copyFileReplacing("a.uxx", absolute("CustomMaps\\DM-A.ut3"));
    scanner.join();
    EXPECT_TRUE(copied.ok) << copied.reason;
    EXPECT_EQ(read("CustomMaps/DM-A.ut3"), "new map");
}

}  // namespace
}  // namespace toravell
