// What only POSIX systems have: pipes, devices and symbolic links in the Cache
// folder and around the settings file, and file modes.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/settings_file.h"
#include "program.h"
#include "raises.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;
using testkit::errorBox;
using Boxes = std::vector<testkit::Box>;
using Tree = std::map<std::string, std::string>;

class SpecialFiles : public testkit::ProgramTest {
protected:
    void SetUp() override {
        write("quillane.zq", absolute("CustomMaps") + "\r\n");
        makeFolder("CustomMaps");
        write("Cache.ini", "pipe=DM-Pipe\r\ndevice=DM-Device\r\nfine=DM-Fine\r\n");
        ASSERT_EQ(::mkfifo("pipe.uxx", 0644), 0);
        fs::create_symlink("/dev/zero", "device.uxx");
        write("fine.uxx", "a map");
    }
};

TEST_F(SpecialFiles, InstallsOnlyRegularFilesAndKeepsTheCache) {
    start();
    user().toggle(form1().CheckBox2);
    for (std::size_t k : {0, 1, 2}) user().tick(form1().CheckListBox4, k);
    user().click(form1().BitBtn1);
    EXPECT_EQ(tree("CustomMaps"), (Tree{{"DM-Fine.ut3", "a map"}}));
    EXPECT_EQ(boxes(), Boxes{errorBox("These maps were not installed:\n"
                                      "DM-Pipe: Its cache file is not a regular file.\n"
                                      "DM-Device: Its cache file is not a regular file.\n"
                                      "The Cache folder was kept, so the maps are still in it.")});
    EXPECT_TRUE(exists("fine.uxx") && exists("Cache.ini"));
}

TEST_F(SpecialFiles, SavesThroughALinkAndKeepsTheFilesMode) {
    makeFolder("elsewhere");
    write("elsewhere/real.zq", "/old/maps\r\n");
    ::chmod("elsewhere/real.zq", 0600);
    fs::remove("quillane.zq");
    fs::create_symlink("elsewhere/real.zq", "quillane.zq");
    ASSERT_TRUE(WriteCustomMapsFolder("/new/maps").ok);
    EXPECT_TRUE(fs::is_symlink("quillane.zq"));
    EXPECT_EQ(read("elsewhere/real.zq"), "/new/maps\r\n");
    struct stat st {};
    ASSERT_EQ(::stat("elsewhere/real.zq", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadCustomMapsFolder(), "/new/maps");
    EXPECT_EQ(tree("elsewhere"), (Tree{{"real.zq", "/new/maps\r\n"}}));  // no temporary left
}

TEST_F(SpecialFiles, ReadsNoIndexOrSettingsFromAPipeOrADevice) {
    fs::remove("quillane.zq");
    ASSERT_EQ(::mkfifo("quillane.zq", 0644), 0);
    start();
    // Neither blocks nor runs forever: each is a file that cannot be read.
    EXPECT_EQ(boxes(), Boxes{errorBox("Cannot open file quillane.zq.")});
    fs::remove("Cache.ini");
    fs::create_symlink("/dev/urandom", "Cache.ini");
    EXPECT_EQ(testkit::raisedText([&] { form1().ListCachedMaps(); }), "Cannot open file Cache.ini");
    EXPECT_TRUE(mapList().empty());
}

}  // namespace
}  // namespace toravell
