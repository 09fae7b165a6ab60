// A catalogue's rule for plural forms: its "Plural-Forms" header, read and
// evaluated without trusting it. The expression is gettext's small C-like
// language over one unsigned number n; nothing else is ever evaluated.
// Portable, standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace toravell {

class PluralForms {
public:
    // No nesting, parenthesis or chain of operators deeper than this: the
    // rules of real languages stay below 20.
    static constexpr int kMaxDepth = 64;

    // gettext's rule for a catalogue that names none: two forms, the first for
    // n == 1 alone.
    PluralForms();

    // The rule of a header value such as "nplurals=2; plural=(n != 1);", or
    // nothing when it is not one: a count of forms from 1 to 255 and a
    // well-formed expression within the depth limit, with numbers below 2^64.
    static std::optional<PluralForms> parse(std::string_view headerValue);

    std::size_t count() const { return count_; }

    // The expression's value for n in unsigned 64-bit arithmetic (subtraction
    // wraps, comparisons and ! give 0 or 1, && || ?: evaluate only what
    // decides); nothing when it divides by zero.
    std::optional<std::uint64_t> evaluate(std::uint64_t n) const;

private:
    enum class Op : std::uint8_t {
        N, Number, Not, Multiply, Divide, Remainder, Add, Subtract, Less, LessEqual, Greater, GreaterEqual,
        Equal, NotEqual, And, Or, Choice
    };
    struct Node {
        Op op;
        std::uint64_t value = 0;  // of a number
        int a = -1, b = -1, c = -1;  // operands, indices into nodes_
        int depth = 1;
    };
    class Parser;

    std::optional<std::uint64_t> evaluate(int node, std::uint64_t n) const;

    std::size_t count_ = 2;
    std::vector<Node> nodes_;  // the root last
};

}  // namespace toravell
