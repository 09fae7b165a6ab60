// The one line splitter for every text file the program reads. Portable: the
// same rule on every system, standard library only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace toravell {

// Receives one line; returns false when no further line is wanted.
using LineHandler = std::function<bool(std::string_view line)>;

// Splits text into lines the way the game's and our own files are written: a
// line ends at CR LF, a lone CR or a lone LF; a line end at the very end starts
// no further line; a NUL byte ends the whole text. The text comes in pieces, as
// it is read, and each line is handed over as soon as it is complete, so no file
// is ever held whole: only a line cut at a piece's end is kept, until its end
// arrives. A line longer than kLongestLine bytes is handed over empty: no name
// or path the program reads is that long, and holding it would take memory in
// proportion to the file.
inline constexpr std::size_t kLongestLine = 1 << 20;

class LineSplitter {
public:
    // Hands every line that `piece` completes to `onLine`. False once the text
    // has ended (at a NUL, or when `onLine` wanted no more): the rest is not needed.
    bool feed(std::string_view piece, const LineHandler& onLine);
    // The end of the text: hands over a last line without a line end.
    void finish(const LineHandler& onLine);
    // Forgets everything fed so far, to start the text again.
    void reset();
    // The number of the line (from 1) in which a NUL byte ended the text; 0 when
    // none did. What follows it was never read: a reader may have to say so.
    std::size_t nulLine() const { return nulLine_; }

private:
    bool end(std::string_view lastLine, const LineHandler& onLine);
    void keepPartial(std::string_view more);

    std::string partial_;  // the start of a line that a piece cut off
    bool overlong_ = false;  // the line being cut off is longer than kLongestLine: not kept
    bool crEnded_ = false;  // the last piece ended with a CR: an LF opening the next belongs to it
    bool ended_ = false;
    std::size_t lines_ = 0;    // lines handed over
    std::size_t nulLine_ = 0;  // see nulLine()
};

// Hands each line of a text held whole to `onLine`, in order.
void forEachLine(std::string_view text, const LineHandler& onLine);

}  // namespace toravell
