// What every system's file work builds the same way on top of readFile.
#include "platform/files/files.h"

#include <charconv>
#include <mutex>
#include <set>

#include "platform/files/temporary_names.h"

namespace toravell {

bool readLines(const std::string& name, ShareMode others, const std::function<void()>& restart,
               const LineHandler& onLine, std::size_t* nulLine) {
    LineSplitter lines;
    const bool read = readFile(
        name, others,
        [&] {
            // A new attempt hands the file over again from its first byte, so the splitter's state
            // and the caller's collected lines must both go, or lines of the abandoned attempt
            // would mix with the new ones.
            lines.reset();
            restart();
        },
        [&](std::string_view piece) { return lines.feed(piece, onLine); });
    if (read) lines.finish(onLine);
    // After a failed read this is 0, whatever the splitter saw before the failure.
    if (nulLine != nullptr) *nulLine = read ? lines.nulLine() : 0;
    return read;
}

// An empty file gives an empty string; only a failed read gives nullopt.
std::optional<std::string> readWholeFile(const std::string& name, ShareMode others) {
    std::string content;
    const bool read = readFile(
        name, others, [&] { content.clear(); },
        [&](std::string_view piece) {
            content.append(piece);
            return true;
        });
    if (!read) return std::nullopt;
    return content;
}

CopyBatch::CopyBatch() = default;
CopyBatch::~CopyBatch() { discard(); }
std::size_t CopyBatch::size() const { return copies_.size(); }

// Takes the destination's state at the time of the call, not at the time of the rename; an index
// out of range throws.
std::optional<FileSnapshot> CopyBatch::placedSnapshot(std::size_t k) const {
    const Copy& copy = copies_.at(k);
    if (copy.stage != Copy::Stage::Placed) return std::nullopt;
    return snapshotOf(copy.destination);
}

// Content reaches the disk before the rename, and the folder entry after it. An early return
// destroys the batch, which discards a temporary not yet placed; if finish() fails, the
// destination has already been replaced.
Status copyFileReplacing(const std::string& source, const std::string& destination, FileSnapshot* copied) {
    CopyBatch batch;
    if (Status s = batch.add(source, destination, copied); !s.ok) return s;
    if (Status s = batch.flush().front(); !s.ok) return s;
    if (Status s = batch.place(0); !s.ok) return s;
    return batch.finish();
}

namespace {
constexpr std::string_view kTemporaryPrefix = "toravell-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// Reads a decimal number without sign or leading zeros from the front of `text`.
std::optional<std::uint64_t> takeNumber(std::string_view& text) {
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    const auto length = static_cast<std::size_t>(end - text.data());
    // "0" passes, "07" and a number too large for 64 bits do not, so only spellings that
    // std::to_string produces are taken; on failure `text` stays as it was.
    if (error != std::errc() || length == 0 || (length > 1 && text.front() == '0')) return std::nullopt;
    text.remove_prefix(length);
    return n;
}
}  // namespace

bool firstVisit(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> asked, visited;
    if (isAbsolutePath(folder)) {
        // Asked again under the same full name: the answer costs no look at the
        // disk. (A relative name means another folder once the working folder changes.)
        std::lock_guard lock(mutex);
        if (!asked.insert(folder).second) return false;
    }
    // Resolved outside the lock, since this may go to the disk. `visited` then catches one folder
    // reached under two names.
    const std::string absolute = absoluteFolder(folder);
    std::lock_guard lock(mutex);
    return visited.insert(absolute.empty() ? folder : absolute).second;
}

// With tag "w", process 1234 and serial 7 this gives "toravell-w1234-7.tmp".
std::string temporaryName(std::string_view tag, std::uint64_t processId, std::uint64_t serial) {
    return std::string(kTemporaryPrefix) + std::string(tag) + std::to_string(processId) + "-" + std::to_string(serial) +
           std::string(kTemporarySuffix);
}

// Undoes temporaryName: "toravell-w1234-7.tmp" with tag "w" gives 1234. Callers delete files on
// this answer, so the whole name must match.
std::optional<std::uint64_t> temporaryOwner(std::string_view name, std::string_view tag) {
    for (std::string_view part : {kTemporaryPrefix, tag}) {
        if (name.substr(0, part.size()) != part) return std::nullopt;
        name.remove_prefix(part.size());
    }
    const std::optional<std::uint64_t> owner = takeNumber(name);
    if (!owner || name.substr(0, 1) != "-") return std::nullopt;
    name.remove_prefix(1);
    if (!takeNumber(name) || name != kTemporarySuffix) return std::nullopt;
    return owner;
}

}  // namespace toravell
