// toravell.com: the console companion of toravell.exe. toravell.exe is a
// windowed program, which an interactive cmd or PowerShell neither waits for nor
// takes an exit code from. This small console program, which cmd prefers to the
// .exe when the user types "toravell", starts toravell.exe beside it with the
// same arguments, lets it write to this console or to where this program's
// output goes, waits for it and ends with its exit code.
#include <windows.h>

#include <string>

namespace {

void say(const wchar_t* text) {
    DWORD written = 0;
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, text, static_cast<DWORD>(wcslen(text)), &written, nullptr);
        return;
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), n, nullptr, nullptr);
    WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size() - 1), &written, nullptr);
}

// What follows the program's name on our command line, as it was typed: the
// arguments reach toravell.exe untouched.
const wchar_t* argumentsOf(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"') ++line;
        if (*line == L'"') ++line;
    }
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
    return line;
}

// A redirected stream (a file, a pipe) is handed over as it is; a console is
// not: toravell.exe attaches to ours and writes to it itself.
HANDLE handOver(DWORD which) {
    HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || GetConsoleMode(h, &mode)) return nullptr;
    SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return h;
}

// Ctrl+C ends toravell.exe, which shares our console; we stay to pass on how
// it ended. A handler, not the ignore flag: that one toravell.exe would inherit.
BOOL WINAPI waitForTheProgram(DWORD) { return TRUE; }

}  // namespace

int main() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (n == 0) return 1;
        if (n < program.size()) {
            program.resize(n);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::size_t dot = program.find_last_of(L".\\");
    if (dot != std::wstring::npos && program[dot] == L'.') program.resize(dot);
    program += L".exe";

    std::wstring command = L"\"" + program + L"\"" + argumentsOf(GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handOver(STD_INPUT_HANDLE);
    startup.hStdOutput = handOver(STD_OUTPUT_HANDLE);
    startup.hStdError = handOver(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    SetConsoleCtrlHandler(waitForTheProgram, TRUE);
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        say((L"toravell: " + program + L" cannot be started.\r\n").c_str());
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
