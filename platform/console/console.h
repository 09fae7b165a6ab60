// The program's command line and its standard output and error. A Windows GUI
// program has no console of its own: it writes where its output was redirected,
// or to the console of the program that started it when there is one, and
// nowhere otherwise (a scheduled task: its exit code tells). Text is UTF-8
// bytes; a Windows console is handed it as UTF-16.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toravell {

enum class Stream { Out, Err };

// Writes the text whole; false when it could not be (a full disk, a closed
// pipe, a console that refused it).
bool writeText(Stream stream, std::string_view text);

// Whether a write failed because the reader of the stream went away (a closed
// pipe, as `toravell --list | head -1` leaves it): no error worth a word.
bool readerWentAway(Stream stream);

// Whether the stream goes to a terminal (a console window), where a line may be
// rewritten in place; false for a file, a pipe, or nowhere.
bool isTerminal(Stream stream);

// Prepares the process for the command-line modes: a write to a closed pipe
// fails instead of ending the program (POSIX's SIGPIPE).
void prepareCommandLineRun();

// While it lives, an interrupt (Ctrl+C or Ctrl+Break in a console, or passed on
// by the console companion that started the program; on POSIX also SIGINT,
// SIGTERM and SIGHUP) asks the work to stop between two maps instead of ending
// the program; a second one ends the program at once.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    bool requested() const;
};

// The exit code of a run that an interrupt stopped: 130 on POSIX, as shells
// report Ctrl+C; 1 on Windows.
extern const int kInterruptedExitCode;

// Where a command's output goes: writeText, or a test's recorder.
using Output = std::function<bool(Stream stream, std::string_view text)>;

// How the system's text files end a line.
extern const char* const kLineEnd;

// The arguments after the program's name, in UTF-8. On Windows they are taken
// from the wide command line, not from `argv`, whose text is limited to the
// ANSI code page; elsewhere they are `argv`'s.
std::vector<std::string> programArguments(int argc, char** argv);

// Whether the arguments were cut from one command line by the Windows rules, in
// which a backslash before a closing quote keeps the quote (see
// parseCommandLine); true on Windows.
extern const bool kWindowsQuoting;

// A Windows command line cut into arguments as the C runtime cuts it: the
// program's name first (up to its closing quote, or to a blank), then
// blank-separated arguments where quotes group, 2n backslashes and a quote give
// n backslashes and open or close the quotes, 2n+1 backslashes and a quote give
// n backslashes and a quote, and "" within quotes gives a quote. Portable.
std::vector<std::string> splitWindowsCommandLine(std::string_view line);

}  // namespace toravell
