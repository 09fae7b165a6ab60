// The Recycle Bin's decisions, which only real Windows makes: the shell's file
// operation stands in here (Wine has none), playing a bin that takes a file,
// one that cannot, and a shell that deletes without the bin. Under Wine the
// older shell function runs for real; with no trash at all (a run whose
// XDG_DATA_HOME cannot be used), every file stays.
#include <windows.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/trash/recycle_bin_win32.h"
#include "platform/trash/trash.h"
#include "program.h"
#include "transfer/cache_emptier.h"
#include "trash_folder.h"

namespace toravell {
namespace {

using Tree = std::map<std::string, std::string>;

// What the stand-in does with the one item it is given.
enum class BinPlay { Takes, CannotTake, DeletesWithoutAsking };

BinPlay play = BinPlay::Takes;
DWORD flagsSet = 0;
bool performed = false;

class StandInOperation final : public IFileOperation {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IFileOperation)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Advise(IFileOperationProgressSink* sink, DWORD* cookie) override {
        sink_ = sink;
        sink_->AddRef();
        *cookie = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override {
        if (sink_ != nullptr) sink_->Release();
        sink_ = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOperationFlags(DWORD flags) override {
        flagsSet = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteItem(IShellItem* item, IFileOperationProgressSink*) override {
        item_ = item;
        item_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PerformOperations() override {
        performed = true;
        wchar_t* path = nullptr;
        if (item_ == nullptr || sink_ == nullptr || FAILED(item_->GetDisplayName(SIGDN_FILESYSPATH, &path))) return E_FAIL;
        const std::wstring file = path;
        CoTaskMemFree(path);
        // The shell tells the sink, before the deletion, whether the item will go to the bin.
        const DWORD flags = play == BinPlay::CannotTake ? 0 : TSF_DELETE_RECYCLE_IF_POSSIBLE;
        if (const HRESULT answer = sink_->PreDeleteItem(flags, item_); FAILED(answer)) {
            aborted_ = TRUE;
            return answer;
        }
        const bool toBin = play == BinPlay::Takes;
        const BOOL done = toBin ? MoveFileW(file.c_str(), (file + L".binned").c_str()) : DeleteFileW(file.c_str());
        sink_->PostDeleteItem(flags, item_, done ? S_OK : E_FAIL, done && toBin ? item_ : nullptr);
        return done ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetAnyOperationsAborted(BOOL* aborted) override {
        *aborted = aborted_;
        return S_OK;
    }
    ~StandInOperation() {
        if (item_ != nullptr) item_->Release();
        if (sink_ != nullptr) sink_->Release();
    }

    // Nothing else is asked of it.
    HRESULT STDMETHODCALLTYPE SetProgressMessage(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressDialog(IOperationsProgressDialog*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyChangeArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOwnerWindow(HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItem(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameItem(IShellItem*, LPCWSTR, IFileOperationProgressSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameItems(IUnknown*, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE MoveItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NewItem(IShellItem*, DWORD, LPCWSTR, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }

private:
    ULONG references_ = 1;
    IFileOperationProgressSink* sink_ = nullptr;
    IShellItem* item_ = nullptr;
    BOOL aborted_ = FALSE;
};

HRESULT standIn(IFileOperation** operation) {
    *operation = new StandInOperation;
    return S_OK;
}

class RecycleBin : public testkit::ProgramTest {
protected:
    void SetUp() override {
        play = BinPlay::Takes;
        flagsSet = 0;
        performed = false;
    }
    const FileOperationReplacement replacement{standIn};
};

TEST_F(RecycleBin, AFileGoesIntoTheBinWithoutAQuestion) {
    write("a.uxx", "map a");
    const Status s = moveToTrash("a.uxx");
    EXPECT_TRUE(s.ok) << s.reason;
    EXPECT_TRUE(performed);
    EXPECT_EQ(tree(), (Tree{{"a.uxx.binned", "map a"}}));
    // Never a question on screen, and never the one whose default deletes.
    const DWORD neverAsk = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_ALLOWUNDO;
    EXPECT_EQ(flagsSet & neverAsk, neverAsk);
    EXPECT_EQ(flagsSet & FOF_WANTNUKEWARNING, 0u);
}

TEST_F(RecycleBin, AFileTheBinCannotTakeStaysAndIsNeverDeleted) {
    play = BinPlay::CannotTake;
    write("a.uxx", "map a");
    const Status s = moveToTrash("a.uxx");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.reason, "The Recycle Bin cannot take it, so it stayed.");
    EXPECT_EQ(tree(), (Tree{{"a.uxx", "map a"}}));
}

TEST_F(RecycleBin, ADeletionWithoutTheBinIsNeverReportedAsMovedToIt) {
    play = BinPlay::DeletesWithoutAsking;
    write("a.uxx", "map a");
    const Status s = moveToTrash("a.uxx");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.reason, "It was deleted instead of being moved to the Recycle Bin.");
    // What the words say happened did: the shell was asked, and the file is gone.
    EXPECT_TRUE(performed);
    EXPECT_EQ(tree(), Tree{});
}

TEST_F(RecycleBin, EmptyingWithABinThatTakesNothingKeepsEveryFileAndSaysSo) {
    play = BinPlay::CannotTake;
    write("quillane.zq", "C:\\Maps\r\n");
    write("Cache.ini", "a=DM-A\r\n");
    write("a.uxx", "map a");
    write("Other.ini", "x");
    const EmptyReport report = emptyCacheFiles();
    EXPECT_FALSE(report.emptied());
    EXPECT_EQ(report.trashed, 0u);
    ASSERT_EQ(report.stayed.size(), 3u);
    EXPECT_EQ(report.stayed[0].name, "a.uxx");
    EXPECT_EQ(report.stayed[1].name, "Cache.ini");
    EXPECT_EQ(report.stayed[2].name, "Other.ini");
    EXPECT_EQ(tree(), (Tree{{"quillane.zq", "C:\\Maps\r\n"}, {"Cache.ini", "a=DM-A\r\n"}, {"a.uxx", "map a"},
                            {"Other.ini", "x"}}));
}

// Wine's own trash that fails to take a file (its files folder is gone): the
// older shell function then deletes it for good, and its second name brings it back.
using WineTrash = testkit::ProgramTest;

TEST_F(WineTrash, AFileTheTrashFailsToTakeComesBackWhole) {
    const std::filesystem::path files = testkit::trashFolder() / "files";
    if (!testkit::canSeeTrash()) return;
    write("first.uxx", "set the trash up");
    ASSERT_TRUE(moveToTrash("first.uxx").ok);
    testkit::emptyTrash();
    std::filesystem::remove_all(files);
    std::ofstream(files) << "a file where the folder was";
    write("a.uxx", "map a");
    const Status s = moveToTrash("a.uxx");
    std::filesystem::remove(files);
    std::filesystem::create_directories(files);
    // Deleted for good by the shell, and brought back by its second name.
    EXPECT_EQ(s.reason, "The Recycle Bin did not take it, so it stayed.");
    EXPECT_EQ(tree(), (Tree{{"a.uxx", "map a"}}));
}

// Run by its own test with an XDG_DATA_HOME that cannot be used, so that Wine's
// trash, set up at the first file trashed, is none.
using NoRecycleBin = testkit::WorkingFolder;

TEST_F(NoRecycleBin, WineWithoutATrashKeepsTheFileAndNoSecondName) {
    if (std::getenv("TORAVELL_TEST_NO_TRASH") == nullptr) GTEST_SKIP() << "run by the test without a trash";
    write("a.uxx", "map a");
    const Status s = moveToTrash("a.uxx");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.reason, "Its drive has no Recycle Bin, so it stayed.");
    EXPECT_EQ(tree(), (Tree{{"a.uxx", "map a"}}));
}

}  // namespace
}  // namespace toravell
