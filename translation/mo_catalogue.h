// A compiled gettext message catalogue (a .mo file) read from bytes in memory:
// how the Windows program, which carries its translations inside itself, looks
// up a text. The bytes are treated as outside input all the same: every offset
// and length is checked before it is used, and a catalogue that does not hold
// together is refused whole. Portable, standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "translation/plural_forms.h"

namespace toravell {

class MoCatalogue {
public:
    // The catalogue in `bytes`, which must outlive it. Nothing when the bytes
    // are not one: too short, no magic number in either byte order, a major
    // revision other than 0 or 1, a table or a string outside the bytes or
    // without its closing NUL, or texts in a character set other than UTF-8
    // (or ASCII). A "Plural-Forms" header that cannot be read gives gettext's
    // rule for a catalogue without one, as gettext itself does.
    static std::optional<MoCatalogue> read(std::string_view bytes);

    // The translation of `key`: an English text, or a context, the byte 4 and
    // the English text. Nothing when the catalogue does not translate it.
    std::optional<std::string_view> find(std::string_view key) const;

    // The form for the count n of a text with plural forms, found by its
    // English singular. Nothing when not translated, or when the catalogue's
    // rule divides by zero for n. A form number beyond the forms the
    // translation has gives its first, as gettext does.
    std::optional<std::string_view> findPlural(std::string_view singular, std::uint64_t n) const;

    const PluralForms& pluralForms() const { return plural_; }

private:
    struct Entry {
        std::string_view key;  // the original up to its first NUL: a plural text's singular
        std::string_view translation;  // a plural text's forms, each ended by a NUL but the last
    };

    const Entry* entry(std::string_view key) const;

    std::vector<Entry> entries_;  // sorted by key, each key once
    PluralForms plural_;
};

// A catalogue built into the program, named by its language as po/ names it
// ("de", "pt_BR").
struct BuiltInCatalogue {
    std::string_view language;
    std::string_view bytes;
};

// The catalogues of the Windows program: generated from po/ when it is built
// (cmake/catalogues.cmake), and linked into each program that translates.
std::span<const BuiltInCatalogue> builtInCatalogues();

// The catalogue for a locale name as Windows gives it ("pt-BR", "sr-Latn-RS",
// "de"): the one for its language and region ("pt_BR") if there is one, else
// the one for its language ("pt"); null when neither is there.
const BuiltInCatalogue* catalogueFor(std::span<const BuiltInCatalogue> catalogues, std::string_view localeName);

}  // namespace toravell
