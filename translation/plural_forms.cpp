/*
 * Turns the text of a plural rule into a flat list of nodes and computes it for a number. parse
 * cuts the count of forms and the expression out of the header value, and the parser appends the
 * nodes of the expression to the new rule's own list. Operands are added before the operator that
 * uses them, so the root ends up last, which is where evaluate starts. The parser's methods hand
 * back a node's index, or -1, which travels up and refuses the whole rule. Depth is limited while
 * parsing because both the parser and evaluate recurse.
 */
#include "translation/plural_forms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace toravell {

namespace {

// Longer than any real rule by far; keeps each evaluation cheap.
constexpr std::size_t kMaxExpressionLength = 1024;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where `key` starts as a word of its own in `text`, followed by "=" (spaces allowed).
std::optional<std::size_t> findAssignment(std::string_view text, std::string_view key) {
    // A hit inside a longer word is passed over and the search goes on: in "nplurals=2; plural=n"
    // the word "plural" is first found at 1, after an "n", then at 12, and the result is 19, just
    // past its "=".
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        // The start of the text counts as a space before the word. The cast is needed because
        // isalnum is undefined for negative char values.
        const auto before = static_cast<unsigned char>(at == 0 ? ' ' : text[at - 1]);
        const bool wordStart = !(std::isalnum(before) || before == '_');
        if (!wordStart) continue;
        std::size_t k = at + key.size();
        while (k < text.size() && isSpace(text[k])) ++k;
        if (k < text.size() && text[k] == '=') return k + 1;
    }
    return std::nullopt;
}

}  // namespace

// Recursive descent over C's precedence levels, lowest first: ?:, ||, &&,
// == !=, < <= > >=, + -, * / %, then ! and the operands.
class PluralForms::Parser {
public:
    Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    // Text left after a complete expression refuses it: "n 2" stops at the 2.
    bool parseWhole() {
        if (choice() < 0) return false;
        skipSpace();
        return pos_ == text_.size();
    }

private:
    struct Binary {
        std::string_view symbol;
        Op op;
    };
    // Two-character symbols before the one-character ones they start with.
    static constexpr std::array<std::array<Binary, 4>, 6> kLevels{{
        {{{"||", Op::Or}}},
        {{{"&&", Op::And}}},
        {{{"==", Op::Equal}, {"!=", Op::NotEqual}}},
        {{{"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<", Op::Less}, {">", Op::Greater}}},
        {{{"+", Op::Add}, {"-", Op::Subtract}}},
        {{{"*", Op::Multiply}, {"/", Op::Divide}, {"%", Op::Remainder}}},
    }};

    // Counts the parser's own nesting, so hostile input cannot exhaust the stack.
    class Nesting {
    public:
        // Needed beside the depth kept in the nodes: "((((" recurses without adding a node. The
        // destructor takes the count back on every way out of a method.
        explicit Nesting(Parser& p) : p_(p) { ++p_.nesting_; }
        ~Nesting() { --p_.nesting_; }
        bool tooDeep() const { return p_.nesting_ > kMaxDepth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& p_;
    };

    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }

    // Moves past the symbol only on a match; spaces before it stay skipped either way, as they
    // mean nothing between symbols. At the end of the text substr gives an empty view, which
    // matches no real symbol.
    bool accept(std::string_view symbol) {
        skipSpace();
        if (text_.substr(pos_, symbol.size()) != symbol) return false;
        pos_ += symbol.size();
        return true;
    }

    // A new node over its operands; -1 when the tree would grow too deep.
    int add(Op op, int a = -1, int b = -1, int c = -1, std::uint64_t value = 0) {
        // A leaf has depth 1 and an operator one more than its deepest operand. A chain such as
        // n+1+1 grows to the left without any nesting, so this is what limits it: 63 additions
        // reach 64, one more is refused.
        int depth = 0;
        for (int operand : {a, b, c})
            if (operand >= 0) depth = std::max(depth, nodes_[static_cast<std::size_t>(operand)].depth);
        if (depth + 1 > kMaxDepth) return -1;
        nodes_.push_back(Node{op, value, a, b, c, depth + 1});
        return static_cast<int>(nodes_.size() - 1);
    }

    // The last branch is a whole choice again, so "n==1 ? 0 : n==2 ? 1 : 2" groups to the right,
    // as in C. Without a "?" the condition itself is the result.
    int choice() {
        const Nesting nesting(*this);
        if (nesting.tooDeep()) return -1;
        const int condition = binary(0);
        if (condition < 0 || !accept("?")) return condition;
        const int yes = choice();
        if (yes < 0 || !accept(":")) return -1;
        const int no = choice();
        if (no < 0) return -1;
        return add(Op::Choice, condition, yes, no);
    }

    // Operands come from the next tighter level, and the loop makes each result the left operand
    // of the next operator: 10-4-3 becomes (10-4)-3, which is 3 and not 9.
    int binary(std::size_t level) {
        if (level == kLevels.size()) return unary();
        int left = binary(level + 1);
        while (left >= 0) {
            const Binary* found = nullptr;
            // Shorter rows of the table are filled up with empty symbols, which accept would match
            // anywhere.
            for (const Binary& b : kLevels[level])
                if (!b.symbol.empty() && accept(b.symbol)) {
                    found = &b;
                    break;
                }
            if (found == nullptr) break;
            const int right = binary(level + 1);
            if (right < 0) return -1;
            left = add(found->op, left, right);
        }
        return left;
    }

    int unary() {
        skipSpace();
        // "!" alone: "!=" only follows an operand, and is read there.
        if (pos_ < text_.size() && text_[pos_] == '!' && text_.substr(pos_, 2) != "!=") {
            ++pos_;
            // A row of "!" recurses before any node is added, so it counts as nesting too.
            const Nesting nesting(*this);
            if (nesting.tooDeep()) return -1;
            const int operand = unary();
            return operand < 0 ? -1 : add(Op::Not, operand);
        }
        return operand();
    }

    int operand() {
        skipSpace();
        if (pos_ >= text_.size()) return -1;
        const char c = text_[pos_];
        if (c == 'n') {
            ++pos_;
            return add(Op::N);
        }
        if (isDigit(c)) {
            std::uint64_t value = 0;
            constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
            while (pos_ < text_.size() && isDigit(text_[pos_])) {
                const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
                // Checked before multiplying, so value never wraps: after 1844674407370955161 a
                // digit 5 still fits, and a 6 is refused.
                if (value > (kMax - digit) / 10) return -1;
                value = value * 10 + digit;
                ++pos_;
            }
            return add(Op::Number, -1, -1, -1, value);
        }
        if (c == '(') {
            ++pos_;
            const int inner = choice();
            if (inner < 0 || !accept(")")) return -1;
            // Parentheses leave no node of their own; they only decide which node becomes the
            // operand.
            return inner;
        }
        return -1;
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
};

// The tree of n != 1: the comparison is last and refers to nodes 0 and 1. It gives form 0 for 1
// and form 1 for the rest.
PluralForms::PluralForms() : count_(2), nodes_{Node{Op::N}, Node{Op::Number, 1}, Node{Op::NotEqual, 0, 0, 1, -1, 2}} {}

std::optional<PluralForms> PluralForms::parse(std::string_view headerValue) {
    const std::optional<std::size_t> countAt = findAssignment(headerValue, "nplurals");
    const std::optional<std::size_t> ruleAt = findAssignment(headerValue, "plural");
    if (!countAt || !ruleAt) return std::nullopt;

    std::size_t k = *countAt;
    while (k < headerValue.size() && isSpace(headerValue[k])) ++k;
    std::size_t count = 0;
    const std::size_t digitsFrom = k;
    // Four digits at most, so the count cannot overflow: 12345 stops at 1234, already above 255.
    while (k < headerValue.size() && isDigit(headerValue[k]) && k - digitsFrom < 4)
        count = count * 10 + static_cast<std::size_t>(headerValue[k++] - '0');
    if (k == digitsFrom || count < 1 || count > 255) return std::nullopt;

    // The expression ends at the first semicolon, or with the header value when there is none.
    std::string_view expression = headerValue.substr(*ruleAt);
    expression = expression.substr(0, expression.find(';'));
    if (expression.size() > kMaxExpressionLength) return std::nullopt;

    PluralForms rule;
    rule.count_ = count;
    rule.nodes_.clear();
    if (!Parser(expression, rule.nodes_).parseWhole()) return std::nullopt;
    return rule;
}

std::optional<std::uint64_t> PluralForms::evaluate(std::uint64_t n) const {
    return evaluate(static_cast<int>(nodes_.size()) - 1, n);
}

// Recursion goes no deeper than kMaxDepth, which the parser enforced when it built the nodes.
std::optional<std::uint64_t> PluralForms::evaluate(int index, std::uint64_t n) const {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    switch (node.op) {
        case Op::N: return n;
        case Op::Number: return node.value;
        case Op::Not: {
            const auto a = evaluate(node.a, n);
            if (!a) return std::nullopt;
            return *a == 0 ? 1 : 0;
        }
        case Op::And:
        case Op::Or: {
            const auto a = evaluate(node.a, n);
            if (!a) return std::nullopt;
            // The left side decides alone when it is true for || or false for &&. So "n != 0 && 10
            // / n" gives 0 for n = 0 instead of failing on the division.
            if ((*a != 0) == (node.op == Op::Or)) return node.op == Op::Or ? 1 : 0;
            const auto b = evaluate(node.b, n);
            if (!b) return std::nullopt;
            return *b != 0 ? 1 : 0;
        }
        case Op::Choice: {
            const auto condition = evaluate(node.a, n);
            if (!condition) return std::nullopt;
            // A division by zero in the branch not taken does no harm.
            return evaluate(*condition != 0 ? node.b : node.c, n);
        }
        default: break;
    }
    // The remaining operators need both sides, so a failure in either one fails the whole.
    const auto a = evaluate(node.a, n);
    const auto b = evaluate(node.b, n);
    if (!a || !b) return std::nullopt;
    switch (node.op) {
        case Op::Multiply: return *a * *b;
        case Op::Divide: return *b == 0 ? std::nullopt : std::optional<std::uint64_t>(*a / *b);
        case Op::Remainder: return *b == 0 ? std::nullopt : std::optional<std::uint64_t>(*a % *b);
        case Op::Add: return *a + *b;
        case Op::Subtract: return *a - *b;
        case Op::Less: return *a < *b;
        case Op::LessEqual: return *a <= *b;
        case Op::Greater: return *a > *b;
        case Op::GreaterEqual: return *a >= *b;
        case Op::Equal: return *a == *b;
        case Op::NotEqual: return *a != *b;
        default: return std::nullopt;
    }
}

}  // namespace toravell
