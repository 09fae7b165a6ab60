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
#include "working_folder.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

class MovedDocuments : public testkit::WorkingFolder {
protected:
    MovedDocuments() : testkit::WorkingFolder("Downloads") {
        documents = fs::path(base / "Moved Documents").make_preferred();
        fs::create_directories(documents);
        RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
        char old[MAX_PATH * 2];
        DWORD size = sizeof old, type = 0;
        if (RegQueryValueExA(key_, "Personal", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS)
            saved_ = std::string(old, size);
        savedType_ = type;
        setPersonal(documents.string(), REG_EXPAND_SZ);
    }
    ~MovedDocuments() override {
        fs::current_path(root);  // out of the moved folder, so it can go
        if (saved_) setPersonal(*saved_, savedType_);
        else RegDeleteValueA(key_, "Personal");
        RegCloseKey(key_);
    }
    void setPersonal(const std::string& value, DWORD type) {
        RegSetValueExA(key_, "Personal", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }

    fs::path documents;

private:
    HKEY key_ = nullptr;
    std::optional<std::string> saved_;
    DWORD savedType_ = REG_EXPAND_SZ;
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
