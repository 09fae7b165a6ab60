/*
 * Cuts text that arrives in pieces into lines ended by CR, LF or CR LF, and hands each to a
 * handler. An unfinished line waits in partial_ for the next piece, and finish() delivers the last
 * one. A NUL, or a handler returning false, ends the text until reset().
 */
#include "platform/lines.h"

namespace toravell {

namespace {

// The first CR, LF or NUL at or after `from`, or the text's size.
std::size_t lineEndAt(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\0') return i;
    }
    return text.size();
}

}  // namespace

bool LineSplitter::feed(std::string_view piece, const LineHandler& onLine) {
    if (ended_) return false;
    std::size_t pos = 0;
    // With "a\r" and then "\nb", the LF belongs to the CR before it and is skipped; otherwise it
    // would give an empty line. An empty piece leaves the question open.
    if (crEnded_ && !piece.empty()) {
        crEnded_ = false;
        if (piece.front() == '\n') pos = 1;
    }
    while (pos < piece.size()) {
        const std::size_t stop = lineEndAt(piece, pos);
        if (stop == piece.size()) {
            partial_.append(piece.substr(pos));
            return true;
        }
        std::string_view line = piece.substr(pos, stop - pos);
        if (!partial_.empty()) {
            partial_.append(line);
            // The view now points into partial_, which must stay unchanged until the handler
            // returns.
            line = partial_;
        }
        if (piece[stop] == '\0') return end(line, onLine);
        if (!onLine(line)) return end({}, onLine);
        partial_.clear();
        pos = stop + 1;
        if (piece[stop] == '\r') {
            if (pos == piece.size()) {
                crEnded_ = true;
            } else if (piece[pos] == '\n') {
                ++pos;
            }
        }
    }
    return true;
}

void LineSplitter::finish(const LineHandler& onLine) {
    if (!ended_) end(partial_, onLine);
}

// lastLine may be a view of partial_, so the handler runs before that is cleared. Returning false
// lets feed() pass the end straight on.
bool LineSplitter::end(std::string_view lastLine, const LineHandler& onLine) {
    // A line end already ended the last line: nothing after it is a line.
    if (!lastLine.empty()) onLine(lastLine);
    ended_ = true;
    partial_.clear();
    partial_.shrink_to_fit();
    return false;
}

void LineSplitter::reset() {
    partial_.clear();
    crEnded_ = false;
    ended_ = false;
}

void forEachLine(std::string_view text, const LineHandler& onLine) {
    LineSplitter lines;
    if (lines.feed(text, onLine)) lines.finish(onLine);
}

}  // namespace toravell
