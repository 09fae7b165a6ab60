// Installing where Windows' own rules decide: names compared without regard to
// case, file attributes that a copy carries, and device names.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/files/temporary_names.h"
#include "program.h"
#include "transfer/install.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using testkit::errorBox;
using testkit::message;
using Boxes = std::vector<testkit::Box>;
using Tree = std::map<std::string, std::string>;

// Each test works in a folder that serves as the Cache folder, with quillane.zq naming CustomMaps
// beside the cache files as the place to install to. A test that wants another target rewrites
// quillane.zq before it calls installAll.
class WindowsInstaller : public testkit::ProgramTest {
protected:
    void SetUp() override {
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
    }
    // Starts the program afresh, so it sees the files as the test has just left them, and ticks
    // the first `count` maps. CheckBox2 is toggled, not set, which relies on it being off after
    // start(). Boxes are cleared just before the click, so tests compare only what the install
    // itself reports.
    void installAll(std::size_t count, bool emptyAfter) {
        start();
        if (emptyAfter) user().toggle(form1().CheckBox2);
        for (std::size_t k = 0; k < count; ++k) user().tick(form1().CheckListBox4, k);
        boxes().clear();
        user().click(form1().BitBtn1);
    }
};

TEST_F(WindowsInstaller, TakesNamesThatDifferOnlyInCaseForOneMapAndInstallsItsNewestVersion) {
    write("Cache.ini", "k1=DM-Case\r\nk2=DM-CASE\r\n");
    write("k1.uxx", "first");
    write("k2.uxx", "second");
    // The age is set relative to the other file, so which one is newer does not hang on how fast
    // the two writes followed each other.
    std::filesystem::last_write_time(absolute("k1.uxx"),
                                     std::filesystem::last_write_time(absolute("k2.uxx")) - std::chrono::hours(1));
    installAll(2, true);
    // Comparing the whole tree also proves that no second file was made. The installed name takes
    // the spelling of the newer entry, k2.
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-CASE.ut3", "second"}}));
    // The three files add up: k2.uxx is deleted because it was installed, while the passed-over
    // k1.uxx and Cache.ini go to the trash.
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\n"
                                     "Older versions of ticked maps in the Cache folder, passed over: 1.\n"
                                     "Deleted because installed: 1, moved to the trash: 2, kept: 0.")});
    EXPECT_FALSE(exists("k1.uxx") || exists("k2.uxx") || exists("Cache.ini"));
}

TEST_F(WindowsInstaller, InstallsAReadOnlyCacheFileAsAnOrdinaryWritableMap) {
    write("Cache.ini", "k=DM-Locked\r\n");
    write("k.uxx", "map");
    // A plain Windows file copy takes these attributes along, so the installed map would be hidden
    // and could not be overwritten.
    ASSERT_TRUE(SetFileAttributesA("k.uxx", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    installAll(1, true);
    // Flushed before the emptying, which leaves the read-only cache file, and
    // the index that lists it, and says so.
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\nThe Cache folder was not emptied: these files stayed in "
                                     "it:\nk.uxx: It is read-only.\n"
                                     "Cache.ini: It lists the cache files that stayed beside it.\n"
                                     "Deleted because installed: 0, moved to the trash: 0, kept: 2.")});
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Locked.ut3", "map"}}));
    const DWORD attributes = GetFileAttributesA(absolute("CustomMaps/DM-Locked.ut3").c_str());
    // A failed GetFileAttributesA returns a value with all bits set, so a missing map fails this
    // check too.
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    EXPECT_TRUE(exists("Cache.ini"));
    // And it can be replaced by the next install, the older one kept in the trash.
    SetFileAttributesA("k.uxx", FILE_ATTRIBUTE_NORMAL);
    // This write needs the attributes reset first, since Windows refuses to open a read-only file
    // for writing.
    write("k.uxx", "newer map");
    // Emptied so that only the map replaced by the next install can turn up in the trash.
    testkit::emptyTrash();
    installAll(1, false);
    EXPECT_EQ(boxes(), Boxes{message("Successfully installed\nOlder files of the same name, moved to the trash: 1.")});
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Locked.ut3", "newer map"}}));
    if (testkit::canSeeTrash()) {
        EXPECT_EQ(testkit::trashedFiles(), (Tree{{"DM-Locked.ut3", "map"}}));
    }
}

// Windows takes NUL as a device even in an ordinary folder, and reading from it gives no bytes, so
// a careless copy could pass off an empty file as a map. The other ticked map is still installed,
// but one failure is enough to keep the Cache folder, although emptying was asked for.
TEST_F(WindowsInstaller, InstallsNothingFromADevice) {
    write("Cache.ini", "NUL=DM-Nothing\r\nk=DM-Real\r\n");
    write("k.uxx", "map");
    installAll(2, true);
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Real.ut3", "map"}}));
    EXPECT_EQ(boxes(), Boxes{errorBox("This map was not installed:\n"
                                      "DM-Nothing: Its key in Cache.ini is the name of a device on Windows, not of a file.\n"
                                      "The Cache folder was kept, so the maps are still in it.")});
}

// Widens character by character without a code page, so it suits ASCII paths only.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST_F(WindowsInstaller, RemovesLeftoverTemporariesInDeepFoldersAndReadOnlyOnes) {
    // A folder whose path is longer than the A functions take, and one of an
    // ordinary length; in each a read-only leftover of a run that is gone.
    const std::string deep = absolute(std::string(std::max<int>(250 - static_cast<int>(absolute("").size()), 20), 'd'));
    // With a base path of 60 characters, 190 letters bring the folder to about 250; "\DM-Map.ut3"
    // then adds 11 and passes MAX_PATH, which is 260. The length is cast to int above so that a
    // base longer than 250 gives a negative number, raised to 20, and does not wrap around.
    ASSERT_GE(deep.size(), 246u);
    const std::string folders[] = {deep, absolute("CustomMaps")};
    write("Cache.ini", "k=DM-Map\r\n");
    write("k.uxx", "map");
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder.size());
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + wide(folder)).c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        // The program's own temporaryName builds the name, so the leftover has the form the
        // installer looks for.
        const std::wstring leftover = L"\\\\?\\" + wide(folder) + L"\\" + wide(temporaryName(kTemporaryTag, 4000000001u, 1));
        HANDLE file = CreateFileW(leftover.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Opened without sharing, the handle would block the leftover's removal if it stayed open
        // during the install.
        CloseHandle(file);
        write("quillane.zq", folder + "\r\n");
        installAll(1, false);
        EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
        // DeleteFile refuses read-only files, so the attribute has to be cleared before the
        // leftover can go.
        EXPECT_EQ(GetFileAttributesW(leftover.c_str()), INVALID_FILE_ATTRIBUTES) << "the leftover is still there";
        const std::wstring map = L"\\\\?\\" + wide(folder) + L"\\DM-Map.ut3";
        EXPECT_NE(GetFileAttributesW(map.c_str()), INVALID_FILE_ATTRIBUTES);
        // RemoveDirectoryW takes only an empty folder, so the map goes first.
        DeleteFileW(map.c_str());
        RemoveDirectoryW((L"\\\\?\\" + wide(folder)).c_str());
    }
}

TEST_F(WindowsInstaller, TakesAFolderGivenAsALongPathAndMarksMapsInFoldersPastMaxPath) {
    // Saved as "\\?\C:\..." (the form a long folder takes): used as it is, never
    // prefixed a second time; and a folder deeper than MAX_PATH is listed for
    // the marks of installed maps.
    const std::string deep = absolute(std::string(std::max<int>(250 - static_cast<int>(absolute("").size()), 20), 'd'));
    // The test does not create the deep folder itself, so success there also depends on the
    // install making it.
    for (const std::string& folder : {"\\\\?\\" + absolute("CustomMaps"), deep}) {
        SCOPED_TRACE(folder);
        write("Cache.ini", "k=DM-Map\r\nj=DM-Other\r\n");
        write("k.uxx", "map");
        write("quillane.zq", folder + "\r\n");
        installAll(1, false);
        EXPECT_EQ(boxes(), Boxes{message("Successfully installed")});
        // A fresh start has to find the marks from the target folder's contents. DM-Other was
        // never installed and shows that not every entry gets one.
        start();
        EXPECT_TRUE(form1().CheckListBox4.item(0).marked);
        EXPECT_FALSE(form1().CheckListBox4.item(1).marked);
    }
}

// The link has a cache file's extension but leads out of the Cache folder, so following it would
// cost the user a document. It must be reported as having stayed.
TEST_F(WindowsInstaller, EmptyingLeavesALinkAndItsTargetAlone) {
    write("../thesis.odt", "my thesis");
    write("Cache.ini", "k=DM-Map\r\n");
    write("k.uxx", "map");
    // Wine 8 reports success and makes nothing.
    if (!CreateSymbolicLinkW(wide(absolute("Extra.uxx")).c_str(), wide(absolute("../thesis.odt")).c_str(), 0) ||
        GetFileAttributesW(wide(absolute("Extra.uxx")).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this system makes no symbolic links here";
    testkit::emptyTrash();
    const EmptyReport report = emptyCacheFiles();
    EXPECT_EQ(read("../thesis.odt"), "my thesis");
    // GetFileAttributesW describes the link itself, not its target, so this shows that the link is
    // still there.
    EXPECT_NE(GetFileAttributesW(wide(absolute("Extra.uxx")).c_str()), INVALID_FILE_ATTRIBUTES);
    // Asserted, not expected, because the next line reads the first element.
    ASSERT_EQ(report.stayed.size(), 1u);
    EXPECT_EQ(report.stayed[0].name, "Extra.uxx");
    EXPECT_FALSE(exists("k.uxx"));
    if (testkit::canSeeTrash()) {
        // Nothing was installed, so k.uxx goes to the trash and is not deleted outright. Cache.ini
        // follows it, as the file that stayed, Extra.uxx, is not listed there.
        EXPECT_EQ(testkit::trashedFiles(), (Tree{{"k.uxx", "map"}, {"Cache.ini", "k=DM-Map\r\n"}}));
    }
}

}  // namespace
}  // namespace toravell
