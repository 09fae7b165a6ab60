#include <windows.h>

#include <atomic>
#include <string>

#include "platform/console/console.h"
#include "platform/win32/unicode_win32.h"

namespace toravell {

const char* const kLineEnd = "\r\n";
const bool kWindowsQuoting = true;
const int kInterruptedExitCode = 1;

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

std::atomic<bool> readerGone[2];

std::atomic<bool> interrupted{false};

BOOL WINAPI noteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // A second one ends the program, as it would without us.
    return !interrupted.exchange(true);
}

}  // namespace

bool readerWentAway(Stream stream) { return readerGone[stream == Stream::Out ? 0 : 1]; }

bool isTerminal(Stream stream) {
    HANDLE out = target(stream);
    DWORD mode = 0;
    return out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode);
}

void prepareCommandLineRun() {}

InterruptWatch::InterruptWatch() {
    interrupted = false;
    // Ctrl+C reaches the programs attached to the console: started from a
    // prompt, toravell.exe attaches to its console now, not at its first line.
    parentConsole();
    SetConsoleCtrlHandler(noteInterrupt, TRUE);
}

InterruptWatch::~InterruptWatch() { SetConsoleCtrlHandler(noteInterrupt, FALSE); }

bool InterruptWatch::requested() const { return interrupted; }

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
        if (!WriteFile(out, text.data(), piece, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED)
                readerGone[stream == Stream::Out ? 0 : 1] = true;
            return false;
        }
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
