#include <windows.h>

#include <string>

#include "platform/console.h"

namespace toravell {

const char* const kLineEnd = "\r\n";

namespace {

// The console of the program that started us, attached to once; none when it
// has none (Explorer, the Task Scheduler).
HANDLE parentConsole() {
    static const HANDLE console =
        AttachConsole(ATTACH_PARENT_PROCESS)
            ? CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr)
            : INVALID_HANDLE_VALUE;
    return console;
}

// Where a stream goes: the handle it was started with (a file or a pipe when
// redirected), else the parent's console.
HANDLE target(Stream stream) {
    const DWORD which = stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    HANDLE given = GetStdHandle(which);
    if (given != nullptr && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN) return given;
    return parentConsole();
}

}  // namespace

void writeText(Stream stream, std::string_view text) {
    HANDLE out = target(stream);
    if (out == INVALID_HANDLE_VALUE || out == nullptr || text.empty()) return;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        // A console shows its own code page: hand it the text as Unicode.
        std::wstring wide(text.size(), L'\0');
        const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                          static_cast<int>(wide.size()));
        DWORD written = 0;
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(n > 0 ? n : 0), &written, nullptr);
        return;
    }
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

}  // namespace toravell
