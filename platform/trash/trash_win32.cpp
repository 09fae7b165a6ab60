// The Recycle Bin. Windows' own way to recycle without a question on screen is
// the shell's file operation, told to recycle and never to ask, with a sink
// that refuses any deletion that would not go to the bin: the shell would
// otherwise delete such a file for good, or ask whether to (with Yes as the
// default), and a scheduled run would wait on that question forever. Where the
// shell has no file operation (Wine), the older SHFileOperationW is used, told
// never to ask; it then deletes for good what the bin refuses, so a second name
// for the file (a hard link) holds its content until the bin is seen to have it.
// shell32 and ole32 are loaded at the first file recycled, from the system folder.
#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <atomic>
#include <optional>
#include <string>

#include "platform/trash/recycle_bin_win32.h"
#include "platform/win32/system_library_win32.h"
#include "platform/files/temporary_names.h"
#include "translation/translation.h"
#include "platform/trash/trash.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

namespace {

struct Shell {
    decltype(&SHCreateItemFromParsingName) itemFromPath = nullptr;
    decltype(&SHQueryRecycleBinW) queryRecycleBin = nullptr;
    decltype(&SHFileOperationW) fileOperation = nullptr;
    decltype(&CoCreateInstance) createInstance = nullptr;
};

const Shell& shell() {
    static const Shell functions = [] {
        const HMODULE shell32 = loadSystemLibrary("shell32.dll"), ole32 = loadSystemLibrary("ole32.dll");
        Shell s;
        s.itemFromPath = libraryFunction<decltype(s.itemFromPath)>(shell32, "SHCreateItemFromParsingName");
        s.queryRecycleBin = libraryFunction<decltype(s.queryRecycleBin)>(shell32, "SHQueryRecycleBinW");
        s.fileOperation = libraryFunction<decltype(s.fileOperation)>(shell32, "SHFileOperationW");
        s.createInstance = libraryFunction<decltype(s.createInstance)>(ole32, "CoCreateInstance");
        return s;
    }();
    return functions;
}

HRESULT shellFileOperation(IFileOperation** operation) {
    if (shell().createInstance == nullptr) return E_NOTIMPL;
    return shell().createInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                  reinterpret_cast<void**>(operation));
}

std::atomic<FileOperationMaker> maker{shellFileOperation};

std::string hresultText(HRESULT result) {
    char code[16];
    wsprintfA(code, "%08lX", static_cast<unsigned long>(result));
    return systemErrorText(static_cast<DWORD>(result)) + " (0x" + code + ")";
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

template <class T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// What the shell's file operation did with the file; nothing when the shell has
// none that works (Wine answers every call with E_NOTIMPL).
std::optional<Status> recycleWithFileOperation(const std::wstring& path) {
    IFileOperation* operation = nullptr;
    if (FAILED(maker.load()(&operation)) || operation == nullptr) return std::nullopt;
    RecycleOnlySink sink;
    IShellItem* item = nullptr;
    DWORD cookie = 0;
    bool advised = false;
    constexpr DWORD kNeverAsk = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOFX_EARLYFAILURE;
    // Windows 8 and later know the explicit flag; Windows 7 recycles on FOF_ALLOWUNDO alone.
    HRESULT result = operation->SetOperationFlags(kNeverAsk | FOFX_RECYCLEONDELETE);
    if (FAILED(result) && result != E_NOTIMPL) result = operation->SetOperationFlags(kNeverAsk);
    if (SUCCEEDED(result)) result = operation->Advise(&sink, &cookie), advised = SUCCEEDED(result);
    if (SUCCEEDED(result))
        result = shell().itemFromPath != nullptr
                     ? shell().itemFromPath(path.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item))
                     : E_NOTIMPL;
    if (SUCCEEDED(result)) result = operation->DeleteItem(item, nullptr);
    if (SUCCEEDED(result)) result = operation->PerformOperations();
    if (advised) operation->Unadvise(cookie);
    release(item);
    release(operation);
    if (result == E_NOTIMPL && !sink.refused() && !sink.recycled() && exists(path)) return std::nullopt;
    const bool stayed = exists(path);
    if (sink.refused() && stayed) return Status::failure(tr("The Recycle Bin cannot take it, so it stayed."));
    if (sink.recycled() && !stayed) return Status::success();
    // TRANSLATORS: %1 is the system's reason.
    if (stayed) return Status::failure(fill(tr("The Recycle Bin did not take it: %1"), hresultText(result)));
    return Status::failure(tr("It was deleted instead of being moved to the Recycle Bin."));
}

std::uint32_t linksOf(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return known ? info.nNumberOfLinks : 0;
}

// A name for the hard link that keeps the file's content while the older shell
// function works: beside it, with its extension, so that a link a killed run
// left in the Cache folder is a cache file that the next emptying trashes.
std::wstring keeperBeside(const std::wstring& path) {
    static std::atomic<std::uint64_t> serial{0};
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t dot = path.find_last_of(L'.');
    const std::wstring extension = dot != std::wstring::npos && dot > slash ? path.substr(dot) : L"";
    const std::string name = "toravell-kept-" + std::string(kTemporaryTag) + std::to_string(thisProcessId()) + "-" +
                             std::to_string(++serial);
    return path.substr(0, slash + 1) + wideText(name) + extension;
}

Status recycleWithOlderShell(const std::wstring& path) {
    const Shell& s = shell();
    if (s.fileOperation == nullptr || s.queryRecycleBin == nullptr)
        return Status::failure(tr("The Recycle Bin cannot be reached."));
    wchar_t root[MAX_PATH];
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH) || FAILED(s.queryRecycleBin(root, &info)))
        return Status::failure(tr("Its drive has no Recycle Bin, so it stayed."));
    // A file that another program holds open, not letting it be moved or
    // deleted (the game, a scanner), cannot go to the bin now, and its second
    // name could not be taken back either.
    HANDLE movable = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (movable == INVALID_HANDLE_VALUE)
        return Status::failure(
            fill(tr("It cannot be moved to the Recycle Bin now: %1"), systemErrorText(GetLastError())));
    CloseHandle(movable);
    const std::wstring keeper = keeperBeside(path);
    if (!CreateHardLinkW(keeper.c_str(), path.c_str(), nullptr))
        return Status::failure(
            fill(tr("It cannot be moved to the Recycle Bin safely here: %1"), systemErrorText(GetLastError())));
    std::wstring from = path;
    from.push_back(L'\0');  // the list of names ends with a second NUL
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Never a question: what the bin does not take is brought back below.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int result = s.fileOperation(&operation);
    if (exists(path)) {
        DeleteFileW(keeper.c_str());  // a second name of a file that stays
        return Status::failure(fill(tr("The Recycle Bin did not take it (error %1)."), result));
    }
    // In the bin, the file still has its two names; deleted, only ours.
    if (linksOf(keeper) >= 2) {
        DeleteFileW(keeper.c_str());
        return Status::success();
    }
    if (MoveFileExW(keeper.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
        return Status::failure(tr("The Recycle Bin did not take it, so it stayed."));
    return Status::failure(fill(tr("The Recycle Bin did not take it; its content is kept as %1."), utf8Text(keeper)));
}

}  // namespace

HRESULT RecycleOnlySink::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IFileOperationProgressSink)) {
        *object = static_cast<IFileOperationProgressSink*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT RecycleOnlySink::PreDeleteItem(DWORD flags, IShellItem*) {
    // Without this flag the shell is about to delete the item for good.
    if (flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) return S_OK;
    refused_ = true;
    return HRESULT_FROM_WIN32(ERROR_CANCELLED);
}

HRESULT RecycleOnlySink::PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem* created) {
    // The bin's own new item for the file is the proof that it went there.
    if (SUCCEEDED(result) && created != nullptr) recycled_ = true;
    return S_OK;
}

FileOperationReplacement::FileOperationReplacement(FileOperationMaker replacement) { maker = replacement; }
FileOperationReplacement::~FileOperationReplacement() { maker = shellFileOperation; }

Status moveToSystemTrash(const std::string& name) {
    const std::wstring wide = wideText(name);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    const DWORD written = n ? GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) : 0;
    if (written == 0 || written >= n) return Status::failure(systemErrorText(GetLastError()));
    full.resize(written);
    if (!exists(full)) return Status::failure(systemErrorText(GetLastError()));
    // A link's target is not ours to recycle (Wine would act on the target).
    if (entryKind(name) != EntryKind::File) return Status::failure(tr("Only a file goes to the trash."));
    const ComApartment apartment;
    if (const std::optional<Status> done = recycleWithFileOperation(full)) return *done;
    return recycleWithOlderShell(full);
}

// The Recycle Bin takes only the file itself, under its own name.
Status keepInSystemTrash(const std::string& name) { return moveToSystemTrash(name); }

}  // namespace toravell
