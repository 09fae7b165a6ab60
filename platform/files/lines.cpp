/*
 * Cuts text that arrives in pieces into lines and passes each to a handler, copying only a line
 * that a piece cut off. feed() looks for line ends and joins the kept start of a line with its
 * rest, while keepPartial() bounds what is kept. A NUL, a handler that wants no more, or finish()
 * closes the text through end(); after that feed() takes nothing until reset().
 */
#include "platform/files/lines.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace toravell {

namespace {

// The first CR, LF or NUL at or after `from`, or the text's size. Lines are long
// and line ends rare: where the processor has SSE2 (every x86-64 one), sixteen
// bytes are compared at a time.
std::size_t lineEndAt(std::string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                                          _mm_cmpeq_epi8(bytes, nul));
        // The mask has one bit per byte, the first byte lowest: for "abc\n" the lowest set bit is
        // bit 3, so the line end is at i + 3.
        if (const int found = _mm_movemask_epi8(ends))
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\0') return i;
    }
    return text.size();
}

}  // namespace

bool LineSplitter::feed(std::string_view piece, const LineHandler& onLine) {
    if (ended_) return false;
    std::size_t pos = 0;
    // "a\r" followed by "\nb" is one line end: "a" was handed over at the CR, and without this
    // skip the LF would add an empty line. An empty piece leaves the question open.
    if (crEnded_ && !piece.empty()) {
        crEnded_ = false;
        if (piece.front() == '\n') pos = 1;
    }
    while (pos < piece.size()) {
        const std::size_t stop = lineEndAt(piece, pos);
        if (stop == piece.size()) {
            keepPartial(piece.substr(pos));
            return true;
        }
        std::string_view line = piece.substr(pos, stop - pos);
        if (!partial_.empty() || overlong_) {
            keepPartial(line);
            // `line` now views partial_, which therefore may be cleared only after the handler has
            // run. If the joined line grew too long, partial_ is empty here.
            line = partial_;
        } else if (line.size() > kLongestLine) {
            line = {};
            overlong_ = true;
        }
        if (piece[stop] == '\0') {
            nulLine_ = lines_ + 1;
            return end(line, onLine);
        }
        overlong_ = false;
        ++lines_;
        // overlong_ is already false and the last line empty, so end() closes the text without
        // calling the handler again.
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

void LineSplitter::keepPartial(std::string_view more) {
    if (overlong_) return;
    if (partial_.size() + more.size() > kLongestLine) {
        overlong_ = true;
        partial_.clear();
        partial_.shrink_to_fit();
        return;
    }
    partial_.append(more);
}

void LineSplitter::finish(const LineHandler& onLine) {
    if (!ended_) end(partial_, onLine);
}

// Returns false so that feed() can pass it straight on. An overlong last line arrives empty, and
// only overlong_ tells it from no line at all.
bool LineSplitter::end(std::string_view lastLine, const LineHandler& onLine) {
    // A line end already ended the last line: nothing after it is a line.
    if (!lastLine.empty() || overlong_) onLine(lastLine);
    overlong_ = false;
    ended_ = true;
    partial_.clear();
    partial_.shrink_to_fit();
    return false;
}

void LineSplitter::reset() {
    partial_.clear();
    overlong_ = false;
    crEnded_ = false;
    ended_ = false;
    lines_ = 0;
    nulLine_ = 0;
}

void forEachLine(std::string_view text, const LineHandler& onLine) {
    LineSplitter lines;
    if (lines.feed(text, onLine)) lines.finish(onLine);
}

}  // namespace toravell
