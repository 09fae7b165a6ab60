// The Recycle Bin through the shell's file operation (IFileOperation): what
// decides that a file goes into the bin or stays where it is, and is never
// deleted for good. Windows only. The tests put a stand-in of the shell's file
// operation in its place, since Wine has none.
#pragma once

#include <windows.h>
#include <shobjidl.h>

namespace toravell {

// Watches the deletions of one file operation. Before each it refuses one that
// would not go to the Recycle Bin (the bin is off, full, too small for the file,
// or there is none on the drive), which cancels it and everything after it;
// after each it notes whether the bin made a new item for the file.
class RecycleOnlySink final : public IFileOperationProgressSink {
public:
    bool refused() const { return refused_; }
    bool recycled() const { return recycled_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    // It lives on the stack of the one call that uses it: counted, never freed.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem* item) override;
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD flags, IShellItem* item, HRESULT result,
                                             IShellItem* created) override;

    // Nothing to decide in any other step.
    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    ULONG references_ = 1;
    bool refused_ = false;
    bool recycled_ = false;
};

// Makes the file operation that moveToSystemTrash uses: the shell's own,
// unless a test put a stand-in in its place.
using FileOperationMaker = HRESULT (*)(IFileOperation** operation);

// For tests: another maker while it lives.
class FileOperationReplacement {
public:
    explicit FileOperationReplacement(FileOperationMaker maker);
    ~FileOperationReplacement();
    FileOperationReplacement(const FileOperationReplacement&) = delete;
    FileOperationReplacement& operator=(const FileOperationReplacement&) = delete;
};

}  // namespace toravell
