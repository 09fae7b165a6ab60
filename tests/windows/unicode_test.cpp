// Names no ANSI code page spells: a Documents folder and a Cache folder named in
// Polish and Cyrillic letters, a map named in Japanese, on a system whose code
// page is 1252; folders and names past the old length limits. Text is UTF-8
// inside the program; the test speaks to the system in UTF-16 itself.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app/toravell.h"
#include "catalogue/cache_folder.h"
#include "platform/files/files.h"
#include "windows/moved_documents.h"
#include "working_folder.h"

namespace toravell {
namespace {

namespace fs = std::filesystem;

// UTF-8 as the program holds it, from the UTF-16 the test names things in.
std::string utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

struct Outcome {
    int code = -1;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& arguments) {
    Outcome r;
    r.code = runProgram(arguments, []() -> Desktop& { throw std::logic_error("no window wanted"); },
                        [&](Stream stream, std::string_view text) {
                            (stream == Stream::Out ? r.out : r.err).append(text);
                            return true;
                        });
    return r;
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Removes a tree too deep for std::filesystem, through "\\?\" paths.
void removeDeepTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeDeepTree(folder + L"\\" + name);
            else DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// A Cache folder and custom maps folder under names in three scripts.
class UnicodeNames : public testkit::WorkingFolder {
protected:
    UnicodeNames() : testkit::WorkingFolder("Downloads") {
        cache = base / L"Łukasz" / L"Документы" / L"UTGame" / L"Cache";
        maps = base / L"Łukasz" / L"Карты";
        writeFile(cache / L"Cache.ini", "[Cache]\r\nk1=DM-" + utf8(L"日本") + "\r\nk2=CTF-Łódź\r\nk3=DM-One\r\n");
        writeFile(cache / L"k1.uxx", "nihon");
        writeFile(cache / L"k2.uxx", "lodz");
        writeFile(cache / L"k3.uxx", "one");
        writeFile(cache / L"quillane.zq", utf8(maps.wstring()) + "\r\n");
    }
    ~UnicodeNames() override { fs::current_path(root); }

    fs::path cache, maps;
};

TEST_F(UnicodeNames, TheCodePageIsOneThatCannotSpellThem) {
    // What the faults were seen on; the other tests mean little elsewhere.
    EXPECT_EQ(GetACP(), 1252u);
}

TEST_F(UnicodeNames, ListsAndInstallsFromACacheFolderNamedInCyrillic) {
    const Outcome list = run({"--cache", utf8(cache.wstring()), "--list"});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, "DM-" + utf8(L"日本") + "\r\nCTF-Łódź\r\nDM-One\r\n");

    const Outcome install = run({"--cache=" + utf8(cache.wstring()), "--install", "DM-" + utf8(L"日本"), "CTF-Łódź"});
    EXPECT_EQ(install.code, 0) << install.err;
    EXPECT_EQ(install.err, "");
    EXPECT_TRUE(fs::exists(maps / L"DM-日本.ut3"));
    EXPECT_TRUE(fs::exists(maps / L"CTF-Łódź.ut3"));
    EXPECT_NE(install.out.find("Installed DM-" + utf8(L"日本") + " as " + utf8((maps / L"DM-日本.ut3").wstring())),
              std::string::npos)
        << install.out;
}

TEST_F(UnicodeNames, MatchesMapNamesWithoutRegardToCaseAsTheFileSystemDoes) {
    const Outcome r = run({"--cache", utf8(cache.wstring()), "--install", "dm-one", "ctf-łódź"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(maps / L"DM-One.ut3"));
    EXPECT_TRUE(fs::exists(maps / L"CTF-Łódź.ut3"));
}

TEST_F(UnicodeNames, TakesFoldersAndNamesPastTheOldLengthLimits) {
    // A Cache folder deeper than MAX_PATH, and a map name over 255 bytes (but
    // not over 255 UTF-16 units, the file system's own limit).
    fs::path deep = base;
    for (int i = 0; i < 6; ++i) deep /= std::wstring(50, static_cast<wchar_t>(L'a' + i));
    deep /= L"Cache";
    const std::wstring longName = L"DM-" + std::wstring(100, L'長');
    writeFile(fs::path(L"\\\\?\\" + deep.wstring()) / L"Cache.ini", "k=" + utf8(longName) + "\r\n");
    writeFile(fs::path(L"\\\\?\\" + deep.wstring()) / L"k.uxx", "long");
    writeFile(fs::path(L"\\\\?\\" + deep.wstring()) / L"quillane.zq", utf8(maps.wstring()) + "\r\n");
    ASSERT_GT(deep.wstring().size(), static_cast<std::size_t>(MAX_PATH));
    ASSERT_GT(utf8(longName).size(), 255u);

    const Outcome r = run({"--cache", utf8(deep.wstring()), "--install-all"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(maps / (longName + L".ut3")));
    fs::current_path(root);
    removeDeepTree(L"\\\\?\\" + (base / std::wstring(50, L'a')).wstring());
}

// The user's Documents folder, moved as users move it, to a folder of the test's
// named in Polish: the shell names it, the program must find the game's there.
class PolishDocuments : public UnicodeNames {
protected:
    fs::path documents = [this] {
        fs::path folder = base / L"Dokumenty Łukasza";
        fs::create_directories(folder);
        return folder;
    }();

private:
    testkit::MovedDocuments moved_{documents};
};

TEST_F(PolishDocuments, FindsTheGamesCacheFolderThere) {
    const fs::path game = documents / L"My Games" / L"Unreal Tournament 3" / L"UTGame" / L"Cache";
    writeFile(game / L"Cache.ini", "k=DM-" + utf8(L"Документ") + "\r\n");
    EXPECT_EQ(findGameCacheFolder(), utf8(game.wstring()));
    const Outcome r = run({"--list"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "DM-" + utf8(L"Документ") + "\r\n");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), game));
}

}  // namespace
}  // namespace toravell
