// The Recycle Bin, through the shell's file operation with undo. shell32 is
// loaded at the first file recycled, from the system folder only.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/system_library_win32.h"
#include "platform/trash.h"
#include "platform/unicode_win32.h"

namespace toravell {

namespace {

using FileOperation = int(WINAPI*)(SHFILEOPSTRUCTW*);

FileOperation fileOperation() {
    static const FileOperation operation =
        libraryFunction<FileOperation>(loadSystemLibrary("shell32.dll"), "SHFileOperationW");
    return operation;
}

}  // namespace

Status moveToTrash(const std::string& name) {
    const std::wstring wide = wideText(name);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    const DWORD written = n ? GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) : 0;
    if (written == 0 || written >= n) return Status::failure(systemErrorText(GetLastError()));
    full.resize(written);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Status::failure(systemErrorText(GetLastError()));
    // A link's target is not ours to recycle (Wine would act on the target).
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return Status::failure("Only a file goes to the trash.");
    const FileOperation operation = fileOperation();
    if (operation == nullptr) return Status::failure("The Recycle Bin cannot be reached.");

    std::wstring from = full;
    from.push_back(L'\0');  // the list of names ends with a second NUL
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // Undoable, and silent for scheduled runs; but where the Recycle Bin cannot
    // take the file, the shell would delete it for good: the nuke warning makes
    // it ask instead of doing that silently.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
    const int result = operation(&op);
    if (result != 0) return Status::failure("The Recycle Bin did not take it (error " + std::to_string(result) + ").");
    if (op.fAnyOperationsAborted) return Status::failure("Moving it to the Recycle Bin was cancelled.");
    if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES)
        return Status::failure("The Recycle Bin did not take it.");
    return Status::success();
}

}  // namespace toravell
