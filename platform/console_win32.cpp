#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/unicode_win32.h"

namespace toravell {

const char* const kLineEnd = "\r\n";
const bool kWindowsQuoting = true;

namespace {

// The console of the program that started us, attached to once; none when it
// has none (Explorer, the Task Scheduler).
HANDLE parentConsole() {
    static const HANDLE console =
        AttachConsole(ATTACH_PARENT_PROCESS)
            ? CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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

// A console takes UTF-16, and older ones refuse a single write much over
// 64 KB: the text goes in pieces of a few thousand characters, never cutting a
// surrogate pair.
bool writeConsole(HANDLE console, std::string_view text) {
    const std::wstring wide = wideText(text);
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t length = std::min(kPiece, wide.size() - at);
        if (at + length < wide.size() && IS_HIGH_SURROGATE(wide[at + length - 1])) --length;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(length), &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}

}  // namespace

bool writeText(Stream stream, std::string_view text) {
    HANDLE out = target(stream);
    if (text.empty()) return true;
    // Nowhere to write (a scheduled task): nothing was asked to be seen.
    if (out == INVALID_HANDLE_VALUE || out == nullptr) return true;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) return writeConsole(out, text);
    // A file or a pipe takes the UTF-8 bytes, the same text a console shows.
    while (!text.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
        if (!WriteFile(out, text.data(), piece, &written, nullptr) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

std::vector<std::string> programArguments(int, char**) {
    // The wide command line holds any name; argv only what the code page spells.
    std::vector<std::string> arguments = splitWindowsCommandLine(utf8Text(GetCommandLineW()));
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

}  // namespace toravell
