/*
 * Pins down the settings file's format: the folder is the first line, ended by CR LF, a lone LF or
 * CR, a NUL or the end of the file, with nothing trimmed. Reading raises an error when the file or
 * its first line is missing, while a failed write comes back as a Status. The tests put exact
 * bytes on disk and compare exact bytes afterwards.
 */
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include "raises.h"
#include "working_folder.h"

namespace toravell {
namespace {

using SettingsFile = testkit::WorkingFolder;

TEST_F(SettingsFile, ReadsTheWholeFirstLine) {
    using namespace std::string_literals;
    struct Case {
        std::string content, folder;
    };
    // The case with \0 needs its s suffix, which keeps the full length; a plain literal would end
    // at the NUL and lose "junk" and the line end.
    const Case cases[] = {
        {"C:\\My Games\\CustomMaps\r\n", "C:\\My Games\\CustomMaps"},
        {"C:\\Maps\n", "C:\\Maps"},
        {"C:\\Maps\r", "C:\\Maps"},
        {"C:\\Maps", "C:\\Maps"},
        {"C:\\Maps\r\nD:\\Other\r\n", "C:\\Maps"},
        {"  C:\\Maps \t\r\n", "  C:\\Maps \t"},
        {"C:\\\r\n", "C:\\"},
        {"\r\n", ""},
        {"\r\nC:\\Maps\r\n", ""},
        {"C:\\Maps\0junk\r\n"s, "C:\\Maps"},
        {"Click Change and select the Custom Maps folder\r\n", "Click Change and select the Custom Maps folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.content));
        write(kSettingsFileName, c.content);
        EXPECT_TRUE(CanOpenSettingsFile());
        EXPECT_EQ(ReadCustomMapsFolder(), c.folder);
    }
}

TEST_F(SettingsFile, RaisesTheListIndexErrorWithoutALine) {
    using namespace std::string_literals;
    // Neither content has a line at all, unlike "\r\n", whose single empty line reads as "".
    for (const std::string& content : {""s, "\0C:\\Maps\r\n"s}) {
        write(kSettingsFileName, content);
        EXPECT_EQ(testkit::raisedText(ReadCustomMapsFolder), "List index out of bounds (0)");
    }
}

TEST_F(SettingsFile, RaisesTheFileOpenErrorWhenMissing) {
    EXPECT_FALSE(CanOpenSettingsFile());
    EXPECT_EQ(testkit::raisedText(ReadCustomMapsFolder), "Cannot open file quillane.zq");
}

TEST_F(SettingsFile, WritesOneLineWithCrLfAndReadsItBack) {
    struct Case {
        std::string folder;
    };
    const Case cases[] = {{"C:\\Documents and Settings\\Vandor\\My Documents\\CustomMaps"}, {""}, {"D:\\"}, {" x "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Longer than each value written below, so writing over it without truncating would leave
        // its tail behind.
        write(kSettingsFileName, "a much longer earlier value that must not survive\r\nand a second line\r\n");
        ASSERT_TRUE(WriteCustomMapsFolder(c.folder).ok);
        EXPECT_EQ(read(kSettingsFileName), c.folder + "\r\n");
        EXPECT_EQ(ReadCustomMapsFolder(), c.folder);
        EXPECT_EQ(tree().size(), 1u) << "a temporary file was left behind";
    }
}

TEST_F(SettingsFile, CreatesTheFileWhenMissing) {
    ASSERT_TRUE(WriteCustomMapsFolder("").ok);
    // An empty folder still gets its line end, so a later read returns "" instead of raising the
    // list index error.
    EXPECT_EQ(read(kSettingsFileName), "\r\n");
}

TEST_F(SettingsFile, ReportsAFailedWriteAndKeepsTheOldFile) {
    write(kSettingsFileName, "C:\\Old\r\n");
    makeReadOnly(kSettingsFileName);
    Status status = WriteCustomMapsFolder("C:\\New");
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.reason.empty());
    EXPECT_EQ(read(kSettingsFileName), "C:\\Old\r\n");
    EXPECT_EQ(tree().size(), 1u);
}

}  // namespace
}  // namespace toravell
