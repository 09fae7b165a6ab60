/*
 * Checks how compiled gettext catalogues are read and searched, and which built-in one a locale
 * gets. The tests build a catalogue in memory with moCatalogue, pass its bytes to
 * MoCatalogue::read and, if that accepts them, look texts up with find and findPlural. Tests that
 * look texts up keep the bytes in a local for as long as they use the catalogue. The refusal tests
 * damage or shorten a good catalogue and expect read to give nothing. The last test needs no
 * bytes: it calls catalogueFor on a small table of languages.
 */
#include "translation/mo_catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "translation/mo_writer.h"

namespace toravell {
namespace {

using namespace std::string_literals;
using testkit::moCatalogue;
using testkit::MoEntry;
using testkit::moHeader;

// 21 ends in 1 and is not 11 modulo 100, so it takes form 0. 22 takes form 1, while 12 falls in
// the excluded 10 to 19 and takes form 2.
const char* const kRussianRule =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
// Form 0 is for exactly 1 here, so 21 and 101 take form 2, where the Russian rule gives them form
// 0.
const char* const kPolishRule =
    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

// A German catalogue as msgfmt would write it, but in no particular order.
std::vector<MoEntry> germanEntries() {
    // The s suffix keeps the NUL between the plural forms: without it the string would end at the
    // first one. Byte 4 separates a context from its text, so "menu" Open and plain Open are two
    // entries.
    return {
        {"Tick all", "Alle ankreuzen"},
        moHeader("nplurals=2; plural=(n != 1);"),
        {"Copy %1 to %2", "Nach %2 kopieren: %1"},
        {"%1 map\0%1 maps"s, "%1 Karte\0%1 Karten"s},
        {"menu\004Open"s, "Öffnen"},
        {"Open", "Offen"},
        {"Not translated", ""},  // an empty translation is none
    };
}

TEST(MoCatalogue, FindsTextsContextsAndPluralsInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string bytes = moCatalogue(germanEntries(), bigEndian);
        const auto catalogue = MoCatalogue::read(bytes);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->find("Tick all"), "Alle ankreuzen");
        EXPECT_EQ(catalogue->find("Copy %1 to %2"), "Nach %2 kopieren: %1");
        EXPECT_EQ(catalogue->find("menu\004Open"), "Öffnen");
        EXPECT_EQ(catalogue->find("Open"), "Offen");
        EXPECT_EQ(catalogue->find("Not translated"), std::nullopt);
        // One character less or more must not match, and an unknown context must not fall back to
        // the Open that has none.
        EXPECT_EQ(catalogue->find("Tick al"), std::nullopt);
        EXPECT_EQ(catalogue->find("Tick all "), std::nullopt);
        EXPECT_EQ(catalogue->find("other\004Open"), std::nullopt);
        EXPECT_EQ(catalogue->find(""), std::nullopt);  // the header is no text
        EXPECT_EQ(catalogue->find("%1 map"), "%1 Karte");  // a plural text's first form
        EXPECT_EQ(catalogue->findPlural("%1 map", 1), "%1 Karte");
        // For 0 the rule n != 1 gives 1, the second form.
        EXPECT_EQ(catalogue->findPlural("%1 map", 0), "%1 Karten");
        EXPECT_EQ(catalogue->findPlural("%1 map", 7), "%1 Karten");
        EXPECT_EQ(catalogue->findPlural("%1 maps", 7), std::nullopt);  // found by the singular only
    }
}

TEST(MoCatalogue, GivesEachCountItsFormInRussianAndPolish) {
    constexpr std::uint64_t counts[] = {1, 2, 5, 11, 12, 21, 22, 25, 101, 111};
    struct Case {
        const char* rule;
        const char* forms[3];
        int expected[std::size(counts)];  // the form for each count
    };
    const Case languages[] = {
        {kRussianRule, {"%1 карта", "%1 карты", "%1 карт"}, {0, 1, 2, 2, 2, 0, 1, 2, 0, 2}},
        {kPolishRule, {"%1 mapa", "%1 mapy", "%1 map"}, {0, 1, 2, 2, 2, 2, 1, 2, 2, 2}},
    };
    for (const Case& language : languages) {
        SCOPED_TRACE(language.forms[0]);
        // "\0"s is a string of one NUL. A plain "\0" would add nothing, and the three forms would
        // run together.
        const std::string forms = language.forms[0] + "\0"s + language.forms[1] + "\0"s + language.forms[2];
        const std::string bytes = moCatalogue({moHeader(language.rule), {"%1 map\0%1 maps"s, forms}});
        const auto catalogue = MoCatalogue::read(bytes);
        ASSERT_TRUE(catalogue);
        for (std::size_t k = 0; k < std::size(counts); ++k) {
            SCOPED_TRACE(counts[k]);
            EXPECT_EQ(catalogue->findPlural("%1 map", counts[k]), language.forms[language.expected[k]]);
        }
    }
}

TEST(MoCatalogue, FallsBackAsGettextDoesWhenTheFormsDoNotAddUp) {
    struct Case {
        std::string rule;
        std::string forms;
        std::uint64_t n;
        std::optional<std::string> found;
    };
    // With 1 / (n - 3), 4 gives 1 / 1 = 1, "other", and 5 gives 1 / 2 = 0, "one". In the last case
    // the bracket is never closed: a rule read as plain n would give form 1 for 1, so "one" shows
    // that the default n != 1 is used.
    const Case cases[] = {
        {"nplurals=2; plural=n;", "one\0other"s, 5, "one"},  // a form number beyond nplurals: the first
        {"nplurals=3; plural=n;", "one\0two"s, 2, "one"},  // a form the translation lacks: the first
        {"nplurals=2; plural=1 / (n - 3);", "one\0other"s, 3, std::nullopt},  // divides by zero: English
        {"nplurals=2; plural=1 / (n - 3);", "one\0other"s, 4, "other"},
        {"nplurals=2; plural=1 / (n - 3);", "one\0other"s, 5, "one"},
        {"no rule at all", "one\0other"s, 2, "other"},  // gettext's own rule
        {"nplurals=2; plural=((n);", "one\0other"s, 1, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule + " for " + std::to_string(c.n));
        const std::string bytes = moCatalogue({moHeader(c.rule), {"one\0other"s, c.forms}});
        const auto catalogue = MoCatalogue::read(bytes);
        ASSERT_TRUE(catalogue);
        const auto found = catalogue->findPlural("one", c.n);
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.found);
    }
}

TEST(MoCatalogue, ReadsACatalogueWithoutHeaderOrEntries) {
    const std::string empty = moCatalogue({});
    const auto none = MoCatalogue::read(empty);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->find("Open"), std::nullopt);
    const std::string bare = moCatalogue({{"Open", "Offen"}});
    const auto headless = MoCatalogue::read(bare);
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->find("Open"), "Offen");
    // Without a header there is no rule to read, so the default with two forms applies.
    EXPECT_EQ(headless->pluralForms().count(), 2u);
}

TEST(MoCatalogue, TakesTheFirstOfTwoEqualOriginals) {
    // The equal originals differ only in their translations, so the result shows which entry won.
    // An index sorted without keeping the file's order could return "second".
    const std::string bytes = moCatalogue({{"Open", "first"}, {"Open", "second"}, {"Close", "Schließen"}});
    const auto catalogue = MoCatalogue::read(bytes);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->find("Open"), "first");
    EXPECT_EQ(catalogue->find("Close"), "Schließen");
}

TEST(MoCatalogue, RefusesTextsInAnotherCharacterSet) {
    struct Case {
        std::string charset;
        bool read;
    };
    // Case and the hyphen do not matter in the name. ASCII passes because its texts are valid
    // UTF-8 as they stand; the others are refused as a whole, not converted.
    const Case cases[] = {
        {"UTF-8", true}, {"utf-8", true}, {"utf8", true}, {"ASCII", true},
        {"ISO-8859-1", false}, {"CP1251", false}, {"UTF-16", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        const std::string bytes = moCatalogue({moHeader("nplurals=2; plural=(n != 1);", c.charset), {"Open", "Offen"}});
        EXPECT_EQ(MoCatalogue::read(bytes).has_value(), c.read);
    }
}

// Reads `bytes` from a buffer of exactly their size, so that a read past the
// end leaves the allocation (and the sanitizers of the fuzzing build see it).
bool readsExactly(const std::string& bytes) {
    const auto copy = std::make_unique<char[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return MoCatalogue::read(std::string_view(copy.get(), bytes.size())).has_value();
}

TEST(MoCatalogue, RefusesEveryTruncation) {
    const std::string whole = moCatalogue(germanEntries());
    // The whole file has to pass first, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(readsExactly(whole));
    // The strings come last, and the last of them ends the file with its NUL:
    // any cut loses something the tables point at.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(readsExactly(whole.substr(0, size)));
    }
}

TEST(MoCatalogue, RefusesCorruptHeadersTablesAndStrings) {
    const std::string good = moCatalogue({moHeader("nplurals=2; plural=(n != 1);"), {"Open", "Offen"}});
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        testkit::putNumber(bytes, at, value, false);
        return bytes;
    };
    // Where the writer put things: the tables at 28 and 44, two entries each.
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    };
    // A table entry is a length, then an offset: 36 and 40 belong to the original "Open", 56 is
    // the offset of its translation. Several values would slip past a check done in 32 bits:
    // 0xfffffff0 plus the table's 16 bytes wraps to 0, and 0xfffffffe plus the 5 bytes of "Offen"
    // wraps to 3. Length 3 lies inside the file, but the byte after "Ope" is "n" and no NUL. The
    // major revision is the upper half of the field at 4.
    const Case cases[] = {
        {"the good one", good, true},
        {"no magic number", patched(0, 0x12345678), false},
        {"minor revision 1", patched(4, 1), true},
        {"major revision 1", patched(4, 0x10000), true},
        {"major revision 2", patched(4, 0x20000), false},
        {"more strings than the file holds", patched(8, 0x7fffffff), false},
        {"the most strings a count can say", patched(8, 0xffffffff), false},
        {"originals' table past the end", patched(12, 0xfffffff0), false},
        {"translations' table past the end", patched(16, static_cast<std::uint32_t>(good.size()) - 8), false},
        {"a string longer than the file", patched(36, 0xffffffff), false},
        {"a string past the end", patched(40, static_cast<std::uint32_t>(good.size())), false},
        {"a string whose NUL is not there", patched(36, 3), false},
        {"a translation past the end", patched(56, 0xfffffffe), false},
        {"a hash table past the end, which is not read", patched(24, 0xffffffff), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readsExactly(c.bytes), c.read);
    }
}

TEST(BuiltInCatalogues, AreChosenByLanguageAndRegionThenLanguage) {
    const BuiltInCatalogue catalogues[] = {{"de", ""}, {"pt", ""}, {"pt_BR", ""}, {"sr_RS", ""}};
    struct Case {
        const char* locale;
        const char* language;  // null: none
    };
    // de-AT has no entry of its own and falls back to de, while pt-BR takes pt_BR before pt. There
    // is no plain sr, so sr-Latn-RS is found only by language and region. "-DE" has no language
    // and gets none.
    const Case cases[] = {
        {"de-DE", "de"}, {"de-AT", "de"}, {"de", "de"},
        {"pt-BR", "pt_BR"}, {"pt-PT", "pt"},
        {"sr-Latn-RS", "sr_RS"},  // the script is no part of po/'s names
        {"fr-FR", nullptr}, {"en-US", nullptr}, {"", nullptr}, {"-DE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const BuiltInCatalogue* chosen = catalogueFor(catalogues, c.locale);
        if (c.language == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            // An ASSERT, because the next line dereferences the pointer.
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->language, c.language);
        }
    }
}

}  // namespace
}  // namespace toravell
