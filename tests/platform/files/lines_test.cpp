/*
 * Checks that text is cut into the same lines however it arrives, whole through forEachLine or in
 * pieces through a LineSplitter. The splitter carries an unfinished line from one feed to the next
 * and calls the handler for each line, whose answer says whether more are wanted. Once feed
 * returns false, the feeding loops stop and skip finish, which otherwise hands over a last line
 * without a line end. A reset makes the splitter ready for a new text.
 */
#include "platform/files/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toravell {
namespace {

using Lines = std::vector<std::string>;

// The text fed in pieces cut at the given places.
Lines splitInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
    // The cuts are offsets into the whole text and must ascend. With "a\r\nb" and a cut at 2, the
    // pieces are "a\r" and "\nb", and the LF must not add an empty line.
    Lines lines;
    const LineHandler collect = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    LineSplitter splitter;
    std::size_t from = 0;
    bool more = true;
    for (std::size_t cut : cuts) {
        if (more) more = splitter.feed(text.substr(from, cut - from), collect);
        from = cut;
    }
    // The rest after the last cut is fed even when empty, and finish runs just when no feed has
    // asked to stop.
    if (more && splitter.feed(text.substr(from), collect)) splitter.finish(collect);
    return lines;
}

TEST(Lines, EndAtEveryLineEndFormAndAtNulHoweverTheTextArrives) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        Lines lines;
    };
    // A CR LF pair is one line end but LF CR is two, so "a\n\rb" has an empty line in the middle.
    // A NUL closes a line that has bytes but adds no empty one: "a\n\0b" gives just "a". The s
    // suffix keeps the bytes after a NUL in the string.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // last line without a line end
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"\r\r", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},    // LF, then a lone CR
        {"a\0b\nc"s, {"a"}},          // NUL ends the text
        {"a\n\0b"s, {"a"}},
        {"a\r\0\nb"s, {"a"}},
        {"\0a"s, {}},
        {" a = b \t", {" a = b \t"}},  // nothing trimmed
        {"key=DM-Long name\r\nx", {"key=DM-Long name", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Lines whole;
        forEachLine(c.text, [&](std::string_view line) {
            whole.emplace_back(line);
            return true;
        });
        EXPECT_EQ(whole, c.lines);
        // Cut anywhere, a CR LF across two pieces and a line across several among them.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) EXPECT_EQ(splitInPieces(c.text, {cut}), c.lines) << cut;
        // Cuts at 0 and at the full size add an empty piece at each end, which must neither make a
        // line nor lose a pending CR.
        std::vector<std::size_t> everyByte;
        for (std::size_t k = 0; k <= c.text.size(); ++k) everyByte.push_back(k);
        EXPECT_EQ(splitInPieces(c.text, everyByte), c.lines);
    }
}

TEST(Lines, SayInWhichLineANulEndedTheText) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::size_t nulLine;  // 0: no NUL ended it
    };
    const Case cases[] = {
        {"a\nb\n", 0}, {"a\0b"s, 1}, {"\0a"s, 1}, {"a\n\0b"s, 2}, {"a\r\0\nb"s, 2}, {"a\r\nb\r\nc\0"s, 3},
    };
    for (const Case& c : cases) {
        // A piece of size + 1 takes the whole text in one feed, and a piece of 1 goes byte by
        // byte, so a CR and its LF arrive apart.
        SCOPED_TRACE(testing::PrintToString(c.text));
        // Whole, and cut at every byte: where the pieces end must not move the count.
        for (const std::size_t piece : {c.text.size() + 1, std::size_t{1}}) {
            LineSplitter splitter;
            const LineHandler any = [](std::string_view) { return true; };
            bool more = true;
            for (std::size_t at = 0; more && at < c.text.size(); at += piece)
                more = splitter.feed(std::string_view(c.text).substr(at, piece), any);
            if (more) splitter.finish(any);
            EXPECT_EQ(splitter.nulLine(), c.nulLine) << "pieces of " << piece;
            splitter.reset();
            EXPECT_EQ(splitter.nulLine(), 0u);
        }
    }
}

// A handler's refusal lasts: later feeds return false without calling it, and finish hands over
// nothing. After reset the handler is asked again, so "again" arrives and is refused in its turn.
TEST(Lines, StopWhenNoFurtherLineIsWanted) {
    LineSplitter splitter;
    Lines seen;
    const LineHandler firstOnly = [&](std::string_view line) {
        seen.emplace_back(line);
        return false;
    };
    EXPECT_FALSE(splitter.feed("first\r\nsecond\r\n", firstOnly));
    EXPECT_FALSE(splitter.feed("third\r\n", firstOnly));
    splitter.finish(firstOnly);
    EXPECT_EQ(seen, Lines{"first"});
    splitter.reset();
    EXPECT_FALSE(splitter.feed("again\n", firstOnly));
    EXPECT_EQ(seen, (Lines{"first", "again"}));
}

// An overlong line is passed on as an empty one, not dropped or shortened, so the lines after it
// keep their places. The limit is inclusive: kLongestLine bytes are kept, one more is not.
TEST(Lines, ALineLongerThanAnyNameComesOverEmpty) {
    using namespace std::string_literals;
    const std::string longest(kLongestLine, 'x'), tooLong(kLongestLine + 1, 'y');
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"the longest kept", "a\n" + longest + "\nb", {"a", longest, "b"}},
        {"one more byte", "a\n" + tooLong + "\r\nb", {"a", "", "b"}},
        {"at the end, without a line end", "a\n" + tooLong, {"a", ""}},
        {"ended by a NUL", "a\n" + tooLong + "\0b"s, {"a", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines whole;
        forEachLine(c.text, [&](std::string_view line) {
            whole.emplace_back(line);
            return true;
        });
        EXPECT_EQ(whole, c.lines);
        // 4093 is odd, so its cuts drift against those at multiples of 65536, and the length must
        // add up across pieces either way.
        for (std::size_t piece : {std::size_t{1} << 16, std::size_t{4093}}) {
            std::vector<std::size_t> cuts;
            for (std::size_t at = piece; at < c.text.size(); at += piece) cuts.push_back(at);
            EXPECT_EQ(splitInPieces(c.text, cuts), c.lines) << piece;
        }
    }
}

}  // namespace
}  // namespace toravell
