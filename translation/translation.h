// The texts the player sees, in the player's language. Each text is looked up
// by the program's own English text, byte for byte, and that English is what
// a lookup gives when there is no catalogue for the language or the catalogue
// does not translate the text. Messages are whole sentences with numbered
// placeholders (%1, %2 ...), so that a language can order the words its own
// way, and counts take the language's plural forms.
//
// Linux: glibc's gettext with the catalogues installed beside the program.
// Windows: the catalogues built into the program. Which catalogue is the
// player's is the system's to say: platform/language/ starts the lookups.
// Portable header, standard library only; lookups are safe from any thread.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace toravell {

// The text in the player's language. A text marked with NC_ in a table is
// looked up in its context.
std::string tr(const char* text);

// The text in the player's language, told apart from the same English text
// elsewhere by a context ("menu", "tick"): for short texts that one language
// translates differently in two places.
std::string trc(const char* context, const char* text);

// The form of a text for the count n, in the language's plural forms. The
// English singular and plural are the ids; without a translation, the singular
// for n == 1 and the plural otherwise. The count itself goes in with fill:
//   fill(trn("%1 map was installed.", "%1 maps were installed.", n), n)
std::string trn(const char* singular, const char* plural, std::uint64_t n);

// Marks a text of a static table (a window's design) for the catalogues
// without translating it: the table's user translates it when it is used.
constexpr const char* N_(const char* text) { return text; }

// The same for a text with a context: one literal, the context and the text
// joined by the byte 4, as gettext keys them. Macro, so that it stays a literal.
#define NC_(context, text) context "\004" text

// The pattern with each %1 ... %99 replaced by the argument of that number,
// in one pass: an argument's own text is never read for placeholders. A
// placeholder without an argument, and a % followed by anything else, stay as
// they are; "%%" is not an escape (it is a "%" and whatever follows it), as
// gettext's check of these placeholders ("qt-format") reads it too.
std::string fillPlaceholders(std::string_view pattern, std::span<const std::string_view> arguments);

// A sentence from elsewhere (the system's reason) at the end of one of ours:
// with its full stop, or without it where ours goes on.
std::string withFullStop(std::string text);
std::string withoutFullStop(std::string text);

namespace translation_detail {
// The English of a lookup key that may start with a context and the byte 4.
const char* withoutContext(const char* key);

inline std::string_view argumentText(std::string_view text) { return text; }
template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
std::string argumentText(Number number) {
    return std::to_string(number);
}
}  // namespace translation_detail

namespace translation_detail {
struct Fill {
    template <class... Arguments>
    std::string operator()(std::string_view pattern, const Arguments&... arguments) const {
        // One expression: a number's text lives until the filling is done.
        return fillPlaceholders(pattern, std::array<std::string_view, sizeof...(Arguments)>{
                                             std::string_view(argumentText(arguments))...});
    }
};
}  // namespace translation_detail

// fillPlaceholders with texts and whole numbers; a number is written in plain
// digits, as the English texts write counts. An object rather than a function:
// a call with three strings must not find std::fill instead.
inline constexpr translation_detail::Fill fill{};

}  // namespace toravell
