// The file work on a real temporary folder, with whichever implementation the
// build links.
#include "platform/files/files.h"
#include "platform/files/reparse_tag.h"

#include <gtest/gtest.h>

#include <map>

#include "working_folder.h"

namespace toravell {
namespace {

using Files = testkit::WorkingFolder;
using Tree = std::map<std::string, std::string>;

// Where the file system tells case apart, both names exist after the second write, and the exact
// one must win over the other match.
TEST_F(Files, ReadsANameWithoutRegardToCasePreferringTheExactOne) {
    write("CACHE.INI", "upper");
    EXPECT_TRUE(canOpenForReading("Cache.ini", ShareMode::ReadWrite));
    EXPECT_EQ(readWholeFile("Cache.ini", ShareMode::Read), "upper");
    write("Cache.ini", "exact");
    EXPECT_EQ(readWholeFile("Cache.ini", ShareMode::Read), "exact");
}

TEST_F(Files, AFolderIsNoFileToRead) {
    makeFolder("Cache.ini");
    EXPECT_FALSE(canOpenForReading("Cache.ini", ShareMode::ReadWrite));
    // A failed read must be distinct from an empty file's content, so the result itself tests
    // false.
    EXPECT_FALSE(readWholeFile("Cache.ini", ShareMode::Read));
    EXPECT_FALSE(canOpenForReading("missing.ini", ShareMode::ReadWrite));
}

TEST_F(Files, ReadsBytesUnchanged) {
    // The explicit length keeps the NUL in the middle. The escapes make eight bytes, and the ninth
    // is the literal's own terminating NUL, so the file also ends in a zero byte.
    const std::string bytes("a\r\nb\0c\xFF\n", 9);
    write("f", bytes);
    EXPECT_EQ(readWholeFile("f", ShareMode::Read), bytes);
}

TEST_F(Files, ReplacesAFileWholeAndLeavesNothingBeside) {
    // The old value is longer than the new one, so writing over it without truncating would leave
    // a tail. Comparing the whole tree also shows any temporary file left behind.
    write("quillane.zq", "a much longer old value\r\nsecond line\r\n");
    ASSERT_TRUE(replaceFile("quillane.zq", "short\r\n").ok);
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", "short\r\n"}}));
}

// On POSIX a rename over a read-only file succeeds, because it needs write permission on the
// folder alone. A replace that works by renaming must therefore check the file itself.
TEST_F(Files, KeepsAReadOnlyFileWhenReplacing) {
    write("quillane.zq", "old\r\n");
    makeReadOnly("quillane.zq");
    Status status = replaceFile("quillane.zq", "new\r\n");
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.reason.empty());
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", "old\r\n"}}));
}

TEST_F(Files, ReportsAReplaceInAMissingFolder) {
    Status status = replaceFile(absolute("missing/quillane.zq"), "new\r\n");
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.reason.empty());
    // The empty tree shows that the failed replace did not create the folder on its way.
    EXPECT_EQ(tree(), Tree{});
}

TEST_F(Files, CopiesOverAnExistingFile) {
    write("k.uxx", "new map");
    write("maps/DM-A.ut3", "old map, longer than the new one");
    ASSERT_TRUE(copyFileReplacing("k.uxx", absolute("maps/DM-A.ut3")).ok);
    EXPECT_EQ(tree("maps"), (Tree{{"DM-A.ut3", "new map"}}));
    EXPECT_EQ(read("k.uxx"), "new map");
}

TEST_F(Files, AFailedCopyLeavesTheOldFileAndNoPartialOne) {
    write("maps/DM-A.ut3", "old map");
    // The three cases are a missing source with an old file at the destination, the same with none
    // there, and a folder as source. POSIX lets a folder be opened for reading and fails at the
    // first read, so a copy may notice late, with its destination already made.
    struct Case {
        const char* source;
        std::string destination;
    };
    makeFolder("folder.uxx");
    const Case cases[] = {
        {"missing.uxx", absolute("maps/DM-A.ut3")},
        {"missing.uxx", absolute("maps/DM-B.ut3")},
        {"folder.uxx", absolute("maps/DM-B.ut3")},
    };
    for (const Case& c : cases) {
        // The parentheses make a std::string first; adding the two character pointers directly
        // would not compile.
        SCOPED_TRACE(c.source + (" -> " + c.destination));
        Status status = copyFileReplacing(c.source, c.destination);
        EXPECT_FALSE(status.ok);
        EXPECT_FALSE(status.reason.empty());
        // One expected tree serves all cases, since each must leave the folder as it found it:
        // DM-A.ut3 untouched and no DM-B.ut3.
        EXPECT_EQ(tree("maps"), (Tree{{"DM-A.ut3", "old map"}}));
    }
}

TEST_F(Files, DoesNotCopyOverAReadOnlyFile) {
    write("k.uxx", "new map");
    write("maps/DM-A.ut3", "old map");
    makeReadOnly("maps/DM-A.ut3");
    EXPECT_FALSE(copyFileReplacing("k.uxx", absolute("maps/DM-A.ut3")).ok);
    EXPECT_EQ(tree("maps"), (Tree{{"DM-A.ut3", "old map"}}));
}

// The steps build on each other: the first copy must fail without making the folder, or the
// createFolder after it would find it already there.
TEST_F(Files, CopiesIntoAMissingFolderOnlyAfterCreatingIt) {
    write("k.uxx", "map");
    EXPECT_FALSE(copyFileReplacing("k.uxx", absolute("maps/DM-A.ut3")).ok);
    // The trailing separator is part of the test: a folder path written that way must be accepted.
    EXPECT_TRUE(createFolder(absolute("maps") + kFolderSeparator).ok);
    EXPECT_FALSE(createFolder(absolute("maps") + kFolderSeparator).ok);  // already there
    EXPECT_FALSE(createFolder(absolute("a/b")).ok);                      // one level only
    EXPECT_TRUE(copyFileReplacing("k.uxx", absolute("maps/DM-A.ut3")).ok);
    EXPECT_EQ(tree("maps"), (Tree{{"DM-A.ut3", "map"}}));
}

// On POSIX, unlink ignores the file's own permissions, so refusing b.uxx takes a check of its own.
// A missing file, d.uxx, is reported as a failure too.
TEST_F(Files, DeletesNeitherAReadOnlyFileNorAFolder) {
    write("a.uxx", "");
    write("b.uxx", "");
    makeReadOnly("b.uxx");
    makeFolder("c.uxx");
    EXPECT_TRUE(deleteFile("a.uxx").ok);
    EXPECT_FALSE(deleteFile("b.uxx").ok);
    EXPECT_FALSE(deleteFile("c.uxx").ok);
    EXPECT_FALSE(deleteFile("d.uxx").ok);
    EXPECT_EQ(tree(), (Tree{{"b.uxx", ""}, {"c.uxx", "<folder>"}}));
}

// Windows' own search can match c.uxxx to *.uxx through its short 8.3 name, so the result must
// hold to the long name. Folders are found as well, so a caller has to tell them apart.
TEST_F(Files, FindsFilesAndFoldersByPatternWithoutRegardToCase) {
    for (const char* name : {"a.uxx", "B.UXX", "c.uxxx", "d.ini", "e.uxx.bak", "quillane.zq"}) write(name, "");
    makeFolder("f.uxx");
    auto found = findEntries("*.uxx");
    // The order of the entries is not part of what is tested. Sorting goes by byte value, which
    // puts "B.UXX" (0x42) before "a.uxx" (0x61).
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"B.UXX", "a.uxx", "f.uxx"}));
    EXPECT_EQ(findEntries("*.ini"), std::vector<std::string>{"d.ini"});
    EXPECT_TRUE(findEntries("*.xyz").empty());
}

TEST(ReparseTags, OnlyTagsThatStandForAnotherNameAreLinks) {
    // The documented tag values: a OneDrive or deduplicated file is a file.
    const struct {
        const char* what;
        std::uint32_t tag;
        bool link;
    } cases[] = {
        {"symbolic link", 0xA000000C, true},   {"junction, mount point", 0xA0000003, true},
        {"WSL symbolic link", 0xA000001D, true}, {"OneDrive placeholder", 0x9000001A, false},
        {"cloud, other provider", 0x9000601A, false}, {"deduplicated", 0x80000013, false},
        {"app execution alias", 0x8000001B, false}, {"Windows container image", 0x80000018, false},
        {"none", 0, false},
    };
    // The links in the table are the tags with bit 0x20000000 set, which Windows documents as
    // marking a name surrogate: 0xA0000003 has it, 0x9000001A has not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isLinkReparseTag(c.tag), c.link);
    }
}

// Text that is no path at all, such as a prompt or a control's name, must come out as not
// absolute, like an empty string.
TEST_F(Files, TellsAbsolutePathsFromRelativeOnes) {
    EXPECT_TRUE(isAbsolutePath(absolute("maps")));
    EXPECT_TRUE(isAbsolutePath(absolute("My Maps")));
    EXPECT_FALSE(isAbsolutePath(""));
    EXPECT_FALSE(isAbsolutePath("Click Change and select the Custom Maps folder"));
    EXPECT_FALSE(isAbsolutePath("Edit1"));
    EXPECT_FALSE(isAbsolutePath("maps"));
}

}  // namespace
}  // namespace toravell
