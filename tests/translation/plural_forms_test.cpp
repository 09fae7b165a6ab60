/*
 * Feeds gettext Plural-Forms headers to PluralForms and compares the form numbers it picks with
 * tables worked out by hand. A rule comes out of parse as an optional, so a test first makes sure
 * there is one and then asks it for count and evaluate. The expression tests go through valueOf,
 * which wraps a bare expression in a header. Refusals and limits are tested apart: what must not
 * be read, and how deep a rule may still nest.
 */
#include "translation/plural_forms.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace toravell {
namespace {

// The top of the count range, where wrap-around and the number reader's limit show.
constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

// The Plural-Forms lines the catalogues of these languages carry.
const char* const kGermanic = "nplurals=2; plural=(n != 1);";  // English, German, Spanish, Italian
const char* const kFrench = "nplurals=2; plural=(n > 1);";
// For 21, n%10 is 1 and n%100 is 21, so form 0. 11 also ends in 1 but is shut out by n%100!=11 and
// falls through to form 2.
const char* const kRussian =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
// Only 1 itself takes form 0 here, so 21 gives 2 where the Russian rule gives 0.
const char* const kPolish =
    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

TEST(PluralForms, GiveEachLanguagesFormForTheCountsThatTellThemApart) {
    // 11, 12 and 111 end like 1 and 2 but belong to the teens, while 21, 22 and 101 do not; a rule
    // that looks at the last digit alone fails on them.
    const std::vector<std::uint64_t> counts{0, 1, 2, 5, 11, 12, 21, 22, 25, 101, 111, kLargest};
    struct Case {
        const char* header;
        std::size_t forms;
        std::vector<std::uint64_t> expected;  // one per count above
    };
    const Case cases[] = {
        {kGermanic, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {kFrench, 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // 2^64 - 1 ends in 5 (...615): the "many" form in both.
        {kRussian, 3, {2, 0, 1, 2, 2, 2, 0, 1, 2, 0, 2, 2}},
        {kPolish, 3, {2, 0, 1, 2, 2, 2, 2, 1, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto rule = PluralForms::parse(c.header);
        // Leaves the test at once, since the lines below dereference the rule.
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->count(), c.forms);
        for (std::size_t k = 0; k < counts.size(); ++k) {
            SCOPED_TRACE(counts[k]);
            EXPECT_EQ(rule->evaluate(counts[k]), c.expected[k]);
        }
    }
}

// A default-made rule acts like n != 1, so zero takes the second form too.
TEST(PluralForms, WithoutAHeaderTheSecondFormIsForEveryCountButOne) {
    const PluralForms rule;
    EXPECT_EQ(rule.count(), 2u);
    EXPECT_EQ(rule.evaluate(0), 1u);
    EXPECT_EQ(rule.evaluate(1), 0u);
    EXPECT_EQ(rule.evaluate(2), 1u);
}

// An expression's value for n, read from "nplurals=9; plural=<expression>;".
std::optional<std::uint64_t> valueOf(const std::string& expression, std::uint64_t n) {
    // The nine forms are no limit on the result: the table below expects values up to kLargest, so
    // evaluate must hand back the expression's value as it is.
    const auto rule = PluralForms::parse("nplurals=9; plural=" + expression + ";");
    // A refused expression and one without a value both end as nullopt. The failure recorded here
    // keeps a refusal from passing in the rows that expect nullopt.
    if (!rule) ADD_FAILURE() << "not read: " << expression;
    return rule ? rule->evaluate(n) : std::nullopt;
}

// Each operand set is chosen so that a wrong grouping gives another value: 10 - 5 - 1 is 4 from
// the left but 6 from the right, and 14 / 2 % 3 is 7 % 3 = 1.
TEST(PluralForms, ReadTheOperatorsWithCsPrecedenceAndUnsignedArithmetic) {
    struct Case {
        std::string expression;
        std::uint64_t n;
        std::optional<std::uint64_t> value;
    };
    const Case cases[] = {
        {"n + 1 * 2", 3, 5},
        {"(n + 1) * 2", 3, 8},
        {"n - 5 - 1", 10, 4},  // left to right
        {"n / 2 % 3", 14, 1},
        {"n < 2 == 1", 1, 1},  // (n < 2) == 1
        {"n <= 2", 2, 1},
        {"n >= 3", 2, 0},
        {"n > 1 && n < 5 || n == 9", 9, 1},
        {"!n", 0, 1},
        {"!!n", 7, 1},
        {"!n + 1", 0, 2},  // ! binds tightest
        {"n != 1", 1, 0},
        {"1 ? 2 : 3 ? 4 : 5", 0, 2},  // right to left
        {"0 ? 2 : 0 ? 4 : 5", 0, 5},
        {"n ? n : 7", 0, 7},
        {"n - 2", 0, kLargest - 1},  // wraps, as gettext's unsigned long does
        {"n * 2", kLargest, kLargest - 1},
        {"18446744073709551615", 0, kLargest},  // the largest number
        // Division by zero has no value; && || and ?: do not reach a side that
        // does not decide.
        {"n / 0", 1, std::nullopt},
        {"n % (n - n)", 3, std::nullopt},
        {"n != 0 && 10 / n", 0, 0},
        {"n == 0 || 10 / n", 0, 1},
        {"n ? 10 / n : 4", 0, 4},
        {"n ? 10 / n : 4", 5, 2},
        {"\t n\n!= 1 ", 2, 1},  // blanks anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression + " for n = " + std::to_string(c.n));
        EXPECT_EQ(valueOf(c.expression, c.n), c.value);
    }
}

TEST(PluralForms, RefuseWhatIsNotARule) {
    // Three shapes that nest or run on too far: parentheses, a chain of 101 terms, and choices
    // within choices.
    const std::string deepParentheses = std::string(200, '(') + "n" + std::string(200, ')');
    std::string longChain = "n";
    for (int k = 0; k < 100; ++k) longChain += " + n";
    std::string manyChoices = "n";
    // Wraps the expression from the inside out, so the test for 99 ends up outermost and the plain
    // n innermost.
    for (int k = 0; k < 100; ++k)
        manyChoices = "n == " + std::to_string(k) + " ? " + std::to_string(k) + " : " + manyChoices;
    const std::string cases[] = {
        "",
        "nplurals=2;",
        "plural=(n != 1);",
        "nplurals=0; plural=0;",
        "nplurals=256; plural=0;",
        "nplurals=x; plural=0;",
        "nplurals=2; plural=;",
        "nplurals=2; plural=n ==;",
        "nplurals=2; plural=(n != 1;",
        "nplurals=2; plural=n != 1);",
        "nplurals=2; plural=n ? 1;",
        "nplurals=2; plural=n != 1 x;",
        "nplurals=2; plural=m != 1;",
        "nplurals=2; plural=-n;",  // no unary minus
        "nplurals=2; plural=n = 1;",
        "nplurals=2; plural=n & 1;",
        "nplurals=2; plural=18446744073709551616;",  // 2^64
        "nplurals=2; plural=99999999999999999999999999999999;",
        "nplurals=2; plural=" + deepParentheses + ";",
        "nplurals=2; plural=" + std::string(200, '!') + "n;",
        "nplurals=2; plural=" + longChain + ";",
        "nplurals=2; plural=" + manyChoices + ";",
        "nplurals=2; plural=n" + std::string(2000, ' ') + ";",  // longer than any rule
    };
    for (const std::string& header : cases) {
        // Some of these headers run to hundreds of characters, so the trace shows only their
        // start.
        SCOPED_TRACE(header.substr(0, 80));
        EXPECT_FALSE(PluralForms::parse(header));
    }
}

// The counterpart to the refusals: 40 levels or additions must pass where 200 parentheses or 100
// additions must not, so a limit has to lie between them. The results are 10 % 7 = 3 and 2 + 40 =
// 42.
TEST(PluralForms, NestAsDeepAsRealRulesAndSomeWayBeyond) {
    const std::string parentheses = std::string(40, '(') + "n % 7" + std::string(40, ')');
    const auto rule = PluralForms::parse("nplurals=7; plural=" + parentheses + ";");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->evaluate(10), 3u);
    std::string chain = "n";
    for (int k = 0; k < 40; ++k) chain += " + 1";
    EXPECT_EQ(valueOf(chain, 2), 42u);
}

TEST(PluralForms, ReadTheHeaderFieldsWhereverTheyStand) {
    const char* const cases[] = {
        " nplurals = 3 ; plural = n % 3 ; ",
        "plural=n % 3; nplurals=3;",
        "nplurals=3; plural=n % 3",  // no closing semicolon
    };
    for (const char* header : cases) {
        SCOPED_TRACE(header);
        const auto rule = PluralForms::parse(header);
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->count(), 3u);
        // 5 % 3 is 2, which also shows that the expression was read whole.
        EXPECT_EQ(rule->evaluate(5), 2u);
    }
}

}  // namespace
}  // namespace toravell
