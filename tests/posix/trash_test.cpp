// The freedesktop.org Trash as written out here for systems without GIO: the
// home trash for files on its file system, the top-directory trash of the
// file's mount for others; an info file for each file, and no name ever reused.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "platform/trash/trash.h"
#include "working_folder.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

// Hands files from a temporary folder to moveToFreedesktopTrash, with a data folder beside it as
// the data home, and reads the resulting trash back from disk. Each trashed file has to show up as
// a pair, its content under files and its original path under info, with the same name plus
// ".trashinfo". The folder() helper turns a directory into a map of names to contents, so one
// comparison covers missing, extra and altered files. The test for another mount works outside the
// temporary folder, and therefore cleans up before it asserts.
class FreedesktopTrash : public testkit::WorkingFolder {
protected:
    std::string dataHome() const { return (base / "data").string(); }
    Tree folder(const fs::path& path) const {
        Tree t;
        std::error_code ignored;
        // With an error code, a folder that does not exist yields an empty map instead of an
        // exception, so a missing trash shows as a failed comparison.
        for (const auto& e : fs::directory_iterator(path, ignored)) {
            std::ifstream in(e.path(), std::ios::binary);
            t[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return t;
    }
};

TEST_F(FreedesktopTrash, MovesFilesIntoTheHomeTrashWithTheirOriginalPaths) {
    write("a.uxx", "first");
    write("a b%.uxx", "odd name");
    ASSERT_TRUE(moveToFreedesktopTrash("a.uxx", dataHome()).ok);
    write("a.uxx", "second");  // a second file of the same name keeps the first
    ASSERT_TRUE(moveToFreedesktopTrash("a.uxx", dataHome()).ok);
    ASSERT_TRUE(moveToFreedesktopTrash("a b%.uxx", dataHome()).ok);
    EXPECT_EQ(tree(), Tree{});
    const fs::path trash = base / "data" / "Trash";
    // The number goes after the whole name, so the second a.uxx becomes a.uxx.2 and the first
    // keeps its name.
    EXPECT_EQ(folder(trash / "files"), (Tree{{"a.uxx", "first"}, {"a.uxx.2", "second"}, {"a b%.uxx", "odd name"}}));
    const Tree info = folder(trash / "info");
    ASSERT_EQ(info.size(), 3u);
    const std::regex date("\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n$");
    // The recorded path is the resolved one, so the expected one must be resolved too in case the
    // temporary folder is reached through a link.
    const std::string folderPath = fs::canonical(root).string();
    // Both files called a.uxx record the same original path and differ only in their trash names.
    // Escaping applies to the path alone: a space becomes %20 and a percent sign %25, while the
    // names on disk stay as they were.
    const std::pair<const char*, std::string> expected[] = {
        {"a.uxx.trashinfo", folderPath + "/a.uxx"},
        {"a.uxx.2.trashinfo", folderPath + "/a.uxx"},
        {"a b%.uxx.trashinfo", folderPath + "/a%20b%25.uxx"},
    };
    for (const auto& [name, path] : expected) {
        SCOPED_TRACE(name);
        const std::string text = info.at(name);
        EXPECT_EQ(text.rfind("[Trash Info]\nPath=" + path + "\n", 0), 0u) << text;
        EXPECT_TRUE(std::regex_search(text, date)) << text;
    }
    struct stat st {};
    ASSERT_EQ(::stat((trash / "files").c_str(), &st), 0);
    // The trash's contents are for their owner alone, so no group or other bits may be set.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A file about to be replaced: in the trash and still in place, so that the
// rename that follows leaves no moment without a file of that name.
TEST_F(FreedesktopTrash, KeepsAFileInPlaceAndInTheTrashUntilItIsReplaced) {
    write("DM-Own.ut3", "the player's own");
    ASSERT_TRUE(moveToFreedesktopTrash("DM-Own.ut3", dataHome(), true).ok);
    EXPECT_EQ(tree(), (Tree{{"DM-Own.ut3", "the player's own"}}));
    write("new", "installed");
    // The rename puts another file under this name. The trash's entry must not depend on the name,
    // or the old content would be lost at this step.
    fs::rename(root / "new", root / "DM-Own.ut3");
    const fs::path trash = base / "data" / "Trash";
    EXPECT_EQ(folder(trash / "files"), (Tree{{"DM-Own.ut3", "the player's own"}}));
    EXPECT_EQ(folder(trash / "info").count("DM-Own.ut3.trashinfo"), 1u);
    EXPECT_EQ(read("DM-Own.ut3"), "installed");
}

// A name of up to 255 bytes is a file's name, but its info file's name adds
// ".trashinfo": the trash gives it a shorter name, and keeps the whole one in
// the info file.
TEST_F(FreedesktopTrash, TakesAFileWhoseNameLeavesNoRoomForItsInfoFile) {
    std::string twoByteLetters;
    for (int i = 0; i < 123; ++i) twoByteLetters += "\xD0\xB6";  // a Cyrillic letter, two bytes
    struct Case {
        const char* what;
        std::string name;
        std::string extension;  // kept in the trash's name
    };
    // ".trashinfo" takes 10 of the 255 bytes, so a name fits whole up to 245: 3 + 238 + 4 = 245,
    // and 239 letters make 246. With two-byte letters the name is 4 + 246 + 4 = 254 bytes, and
    // since the letters begin at offset 4, a cut at an odd offset would split one. Even the name
    // that fits has no room for a second file's ".2": 247 + 10 = 257.
    const Case cases[] = {
        {"the longest name that fits whole", "DM-" + std::string(238, 'a') + ".ut3", ".ut3"},
        {"one byte more", "DM-" + std::string(239, 'b') + ".ut3", ".ut3"},
        {"the longest name a file can have", "DM-" + std::string(248, 'c') + ".ut3", ".ut3"},
        {"a cut within a two-byte letter", "DM-X" + twoByteLetters + ".ut3", ".ut3"},
        {"no extension", std::string(255, 'd'), ""},
    };
    const auto validUtf8 = [](const std::string& text) {
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            // The lead byte gives the length of the letter: 0xD0 >> 5 is 6, so two bytes, and the
            // 0xB6 after it passes as a continuation byte. A continuation byte in the lead
            // position gives 0 and fails. Only this structure is checked, not whether the code
            // point is a valid one.
            const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            if (n == 0 || i + n > text.size()) return false;
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
            i += n;
        }
        return true;
    };
    const auto unescaped = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // "%20" yields "20", read as hexadecimal 32, a space. The index skips the two digits
            // here and the percent sign in the loop's own step.
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    const fs::path trash = base / "data" / "Trash";
    const std::string folderPath = fs::canonical(root).string();
    for (const bool keep : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", kept in place" : ", moved"));
            ASSERT_EQ(c.name.size() <= 255, true);
            // Each case needs an empty trash, because exactly two entries are counted afterwards.
            fs::remove_all(trash);
            // Two files of the name, one after the other: each a name of its own.
            for (const char* content : {"first", "second"}) {
                // When the file is kept in place, the first one is still here. Removing it,
                // instead of writing over it, makes the second a separate file, so the first's
                // content in the trash cannot change even if both names shared one file.
                fs::remove(root / c.name);
                write(c.name, content);
                const Status s = moveToFreedesktopTrash(c.name, dataHome(), keep);
                ASSERT_TRUE(s.ok) << s.reason;
                EXPECT_EQ(exists(c.name), keep);
            }
            const Tree files = folder(trash / "files"), info = folder(trash / "info");
            // Had the second file overwritten the first, the set would lack "first".
            std::set<std::string> contents;
            for (const auto& [name, content] : files) {
                SCOPED_TRACE(name);
                contents.insert(content);
                EXPECT_LE(name.size() + std::string(".trashinfo").size(), 255u);
                // All the names are longer than 200 bytes, so shortening may touch only what comes
                // after that, apart from the extension.
                EXPECT_EQ(name.substr(0, 200), c.name.substr(0, 200)) << "not recognisable";
                EXPECT_EQ(name.substr(name.size() - c.extension.size()), c.extension);
                EXPECT_TRUE(validUtf8(name)) << "a letter was cut";
                ASSERT_EQ(info.count(name + ".trashinfo"), 1u);
                const std::string text = info.at(name + ".trashinfo");
                // The 6 skips the newline and "Path=". The path holds the file's whole name even
                // where the trash's own name was cut.
                const std::size_t at = text.find("\nPath=") + 6;
                EXPECT_EQ(unescaped(text.substr(at, text.find('\n', at) - at)), folderPath + "/" + c.name);
            }
            EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
            EXPECT_EQ(info.size(), 2u);
        }
    }
}

TEST_F(FreedesktopTrash, RefusesATrashThatIsALinkAndLeavesTheFile) {
    write("a.uxx", "map");
    fs::create_directories(base / "data");
    fs::create_directories(base / "elsewhere");
    // The link leads to an existing folder, so following it would succeed. The refusal must come
    // from the link itself, and nothing may land in that folder.
    fs::create_symlink(base / "elsewhere", base / "data" / "Trash");
    EXPECT_FALSE(moveToFreedesktopTrash("a.uxx", dataHome()).ok);
    EXPECT_EQ(read("a.uxx"), "map");
    EXPECT_TRUE(fs::is_empty(base / "elsewhere"));
}

TEST_F(FreedesktopTrash, UsesTheTopDirectoryTrashOfAnotherMount) {
    struct stat shm {}, data {};
    // The test needs two file systems. If the device numbers are equal, the home trash would be
    // the right place and there is nothing to check.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(base.c_str(), &data) != 0 || shm.st_dev == data.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system here";
    const fs::path folder = fs::path("/dev/shm") / ("toravell-trash-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "m.uxx") << "on another mount";
    const Status status = moveToFreedesktopTrash((folder / "m.uxx").string(), dataHome());
    // The trash of another mount lies in its top directory and carries the user's number, so each
    // user has a separate one.
    const fs::path trash = fs::path("/dev/shm") / (".Trash-" + std::to_string(::getuid()));
    const std::string name = folder.filename().string();
    std::ifstream info(trash / "info" / "m.uxx.trashinfo");
    // Both files are read into strings before the cleanup, and the assertions come after it, so
    // that a failure leaves nothing behind on the shared mount.
    const std::string text(std::istreambuf_iterator<char>(info), {});
    std::ifstream file(trash / "files" / "m.uxx");
    const std::string content(std::istreambuf_iterator<char>(file), {});
    // Only what this test put there goes again.
    fs::remove(trash / "info" / "m.uxx.trashinfo");
    fs::remove(trash / "files" / "m.uxx");
    fs::remove_all(folder);
    std::error_code notEmpty;  // someone else's files stay
    // The inner folders come before the trash itself, since remove takes only empty directories.
    // One that still holds other files sets the error code and stays.
    for (const fs::path& made : {trash / "info", trash / "files", trash}) fs::remove(made, notEmpty);
    ASSERT_TRUE(status.ok) << status.reason;
    EXPECT_EQ(content, "on another mount");
    // On another mount the path is recorded from the mount's top directory, without "/dev/shm/",
    // so it still holds when the file system is mounted elsewhere.
    EXPECT_EQ(text.rfind("[Trash Info]\nPath=" + name + "/m.uxx\n", 0), 0u) << "relative to the top directory: " << text;
    EXPECT_FALSE(fs::exists(base / "data" / "Trash" / "files" / "m.uxx"));
}

}  // namespace
}  // namespace toravell
