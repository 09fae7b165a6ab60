// Finding the game's Cache folder in the Documents folder the shell names, when
// the program is started elsewhere (a double click on the program in Downloads).
// The user's Documents folder is moved, as users do, to a folder of the test's:
// the shell must follow it, and the test must not write into the real one.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app/toravell.h"
#include "catalogue/cache_folder.h"
#include "windows/moved_documents.h"
#include "working_folder.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;

class MovedDocuments : public testkit::WorkingFolder {
protected:
    MovedDocuments() : testkit::WorkingFolder("Downloads") {}
    ~MovedDocuments() override { fs::current_path(root); }  // out of the moved folder, so it can go

    fs::path documents = [this] {
        fs::path folder = fs::path(base / "Moved Documents").make_preferred();
        fs::create_directories(folder);
        return folder;
    }();

private:
    testkit::MovedDocuments moved_{documents};
};

TEST_F(MovedDocuments, StartsInTheGamesCacheFolderThere) {
    char shown[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, shown)));
    ASSERT_TRUE(fs::equivalent(shown, documents)) << shown;
    EXPECT_FALSE(findGameCacheFolder());

    const fs::path cache = documents / "My Games" / "Unreal Tournament 3" / "UTGame" / "Cache";
    fs::create_directories(cache);
    std::ofstream(cache / "Cache.ini", std::ios::binary) << "k=DM-InDocuments\r\n";
    EXPECT_EQ(findGameCacheFolder(), cache.string());
    std::string out;
    const int code = runProgram({"--list"}, []() -> Desktop& { throw std::logic_error("no window wanted"); },
                                [&](Stream, std::string_view text) { out.append(text); return true; });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "DM-InDocuments\r\n");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), cache));
}

}  // namespace
}  // namespace toravell
