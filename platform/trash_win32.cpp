// The Recycle Bin, through the shell's file operation with undo. shell32 is
// loaded at the first file recycled, from the system folder only.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/system_library_win32.h"
#include "platform/trash.h"

namespace toravell {

namespace {

std::wstring fromUtf8(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string reasonOf(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text;
    if (length != 0) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
        if (n > 0) WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), n, nullptr, nullptr);
    } else {
        text = "System error " + std::to_string(code);
    }
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

using FileOperation = int(WINAPI*)(SHFILEOPSTRUCTW*);

FileOperation fileOperation() {
    static const FileOperation operation =
        libraryFunction<FileOperation>(loadSystemLibrary("shell32.dll"), "SHFileOperationW");
    return operation;
}

}  // namespace

Status moveToTrash(const std::string& name) {
    const std::wstring wide = fromUtf8(name);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(n, L'\0');
    const DWORD written = n ? GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) : 0;
    if (written == 0 || written >= n) return Status::failure(reasonOf(GetLastError()));
    full.resize(written);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Status::failure(reasonOf(GetLastError()));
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
