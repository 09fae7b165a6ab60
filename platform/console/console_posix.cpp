/*
 * Writes straight to the descriptors and turns signals into a flag that the work polls.
 * prepareCommandLineRun has to come before the writes, so that a closed pipe shows as EPIPE, which
 * writeText records for readerWentAway.
 */
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/console/console.h"

namespace toravell {

const char* const kLineEnd = "\n";
const bool kWindowsQuoting = false;

const int kInterruptedExitCode = 130;

namespace {

int descriptor(Stream stream) { return stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO; }

std::atomic<bool> readerGone[2];

volatile sig_atomic_t interrupted = 0;

// Only stores to a volatile sig_atomic_t, which a signal handler may write.
void noteInterrupt(int) { interrupted = 1; }

}  // namespace

bool writeText(Stream stream, std::string_view text) {
    const int fd = descriptor(stream);
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // The watch's handlers are set without SA_RESTART, so a signal can break off a write
        // before any byte went; it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) readerGone[stream == Stream::Out ? 0 : 1] = true;
        if (n <= 0) return false;
        // A write may take only part, say 4096 of 10000 bytes; the loop goes on with the other
        // 5904.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool readerWentAway(Stream stream) { return readerGone[stream == Stream::Out ? 0 : 1]; }

bool isTerminal(Stream stream) { return ::isatty(descriptor(stream)) == 1; }

void prepareCommandLineRun() { ::signal(SIGPIPE, SIG_IGN); }

namespace {
// One set for the whole process, so watches must not overlap: a second would save the first one's
// handler as the previous action.
struct sigaction previousInt, previousTerm, previousHangUp;
}  // namespace

InterruptWatch::InterruptWatch() {
    // Drops a request left by an earlier watch, before the new handlers can set one.
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    // The first one asks to stop; a second one finds the default again and ends
    // the program.
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);
    // A closed terminal: the run stops as cleanly as when asked to.
    ::sigaction(SIGHUP, &action, &previousHangUp);
}

InterruptWatch::~InterruptWatch() {
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGHUP, &previousHangUp, nullptr);
}

bool InterruptWatch::requested() const { return interrupted != 0; }

std::vector<std::string> programArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace toravell
