// Reading a file whole, of one state, while the game may be rewriting it in
// place (POSIX has no share modes to keep it out).
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "platform/files/posix_file_helpers.h"

namespace toravell {

bool canOpenForReading(const std::string& name, ShareMode) {
    // Share modes have no POSIX counterpart; only the opening itself is tested.
    Fd fd(openForReading(name));
    return fd.valid();
}

namespace {

// A digest of a read, to tell two reads of the file apart without holding the
// first: not against an adversary, only against a file rewritten meanwhile.
class ReadDigest {
public:
    void add(std::string_view piece) {
        std::size_t i = 0;
        for (; i + 8 <= piece.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, piece.data() + i, 8);
            mix(word);
        }
        for (; i < piece.size(); ++i) mix(static_cast<unsigned char>(piece[i]) | 0x100);
        mix(piece.size());  // where the pieces end is part of the read
    }
    bool operator==(const ReadDigest&) const = default;

private:
    void mix(std::uint64_t word) {
        h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
        g_ = (g_ + word) * 0xC2B2AE3D27D4EB4Full;
        g_ ^= g_ >> 31;
    }
    std::uint64_t h_ = 0x243F6A8885A308D3ull;
    std::uint64_t g_ = 0x13198A2E03707344ull;
};

// One pass over the file from its first byte, in pieces of `size` bytes; hands
// the pieces to `consume` when given, until it wants no more; at most `limit`
// bytes. The digest and length of what was read; false on an error.
constexpr std::uint64_t kWholeFile = std::numeric_limits<std::uint64_t>::max();
bool readPass(int fd, char* buffer, std::size_t size, const PieceHandler* consume, std::uint64_t limit,
              ReadDigest* digest, std::uint64_t& length, bool& handedOver) {
    length = 0;
    for (;;) {
        std::size_t want = size;
        want = static_cast<std::size_t>(std::min<std::uint64_t>(want, limit - length));
        if (want == 0) return true;
        const ssize_t n = ::pread(fd, buffer, want, static_cast<off_t>(length));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        const std::string_view piece(buffer, static_cast<std::size_t>(n));
        if (digest != nullptr) digest->add(piece);
        length += static_cast<std::uint64_t>(n);
        if (consume != nullptr) {
            handedOver = true;
            if (!(*consume)(piece)) return true;
        }
    }
}

// How long ago the file last changed, in nanoseconds (negative for a time ahead
// of our clock, as a network file system's may be).
std::int64_t ageOf(const struct timespec& changed) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - nanoseconds(changed);
}

// Whether the file was modified within the last tenth of a second.
bool justChanged(const struct stat& st) { return ageOf(st.st_mtim) < 100000000; }

// Whether the file changed so recently that another write within the same tick
// of the file system's clock (a jiffy, or two seconds on FAT) would not show in
// its times: then only a second read shows that the first was of one state.
bool changedWithinAClockTick(const struct stat& st) { return ageOf(st.st_ctim) < 2000000000; }

// What one read of the file found.
enum class Read {
    OneState,     // the bytes of one state of the file were handed over
    CannotOpen,   // there is no regular file to read, or no permission
    Failed,       // the system failed a read
    Changed,      // the file changed while it was read
    JustEmptied,  // empty, and emptied a moment ago: its writer may be about to fill it
};

// Reads the file once from its first byte, handing the pieces to `consume`
// (`handedOver` says whether any piece was), and tells whether what was read is
// of one state: the same file, size, modification and change time before and
// after (any write stamps the change time anew, and nothing sets it back); where
// the file changed too recently for its clock to tell two writes apart, a
// second read must give the same bytes too.
Read readOnce(const std::string& name, const PieceHandler& consume, bool mayWaitForEmpty, bool& handedOver) {
    struct stat before {};
    Fd fd(openRegularFile(name, before));
    if (!fd.valid()) return Read::CannotOpen;
    // Pieces of at most 64 KiB: each new page of a larger buffer costs a page
    // fault, which is what a short run spends most of its time on.
    const auto size = static_cast<std::size_t>(std::clamp<off_t>(before.st_size + 1, 4096, 64 << 10));
    const std::unique_ptr<char[]> buffer(new char[size]);
    ReadDigest first, second;
    std::uint64_t firstLength = 0, secondLength = 0;
    // The consumer may stop early: then that much is read again, no more.
    bool stoppedEarly = false;
    const PieceHandler counting = [&](std::string_view piece) {
        stoppedEarly = !consume(piece);
        return !stoppedEarly;
    };
    // Only a file that changed just now may need its bytes compared with a
    // second read: for any other, the digest would be work for nothing.
    const bool verify = changedWithinAClockTick(before);
    if (!readPass(fd.get(), buffer.get(), size, &counting, kWholeFile, verify ? &first : nullptr, firstLength,
                  handedOver))
        return Read::Failed;
    struct stat middle {};
    if (::fstat(fd.get(), &middle) != 0 || !sameState(before, middle)) return Read::Changed;
    if (firstLength == 0 && mayWaitForEmpty && justChanged(before)) return Read::JustEmptied;
    // Unchanged through the read, and changed long enough ago: one state.
    if (!verify) return Read::OneState;
    bool ignored = false;
    const std::uint64_t limit = stoppedEarly ? firstLength : kWholeFile;
    if (!readPass(fd.get(), buffer.get(), size, nullptr, limit, &second, secondLength, ignored)) return Read::Failed;
    struct stat after {};
    if (::fstat(fd.get(), &after) == 0 && sameState(before, after) && first == second && firstLength == secondLength)
        return Read::OneState;
    return Read::Changed;
}

}  // namespace

bool readFile(const std::string& name, ShareMode, const std::function<void()>& restart, const PieceHandler& consume) {
    // No share modes here: a writer (the game, under Wine) may rewrite the file
    // in place while we read it, so a read counts only when it was of one state.
    // A file that changed is read again a few times, with growing pauses for
    // the writer to finish. A writer that truncates first leaves the file empty
    // for a moment (longer when it is not scheduled meanwhile): a file emptied a
    // moment ago is waited for, up to a second, until it is written or has
    // stayed empty long enough to be taken at its word.
    constexpr int kRereads = 5;         // pauses of 4, 8, 16, 32 and 64 ms before them
    constexpr int kEmptyWaits = 200;    // of 5 ms each
    int rereads = 0, emptyWaits = 0;
    bool handedOver = false;
    for (;;) {
        switch (readOnce(name, consume, emptyWaits < kEmptyWaits, handedOver)) {
            case Read::OneState: return true;
            case Read::CannotOpen: return false;
            case Read::JustEmptied:
                ++emptyWaits;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            case Read::Changed:
                if (rereads == kRereads) break;  // it never held still
                ++rereads;
                if (handedOver) restart();
                handedOver = false;
                std::this_thread::sleep_for(std::chrono::milliseconds(2 << rereads));
                continue;
            case Read::Failed: break;
        }
        // What was handed over is of no state the file held: the consumer forgets it.
        if (handedOver) restart();
        return false;
    }
}

}  // namespace toravell
