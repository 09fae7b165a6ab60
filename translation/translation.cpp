/*
 * Helpers that work on text alone, without a catalogue: the English part of a lookup key, the full
 * stop at a sentence's end, and numbered placeholders.
 */
#include "translation/translation.h"

namespace toravell {

// The result points into the key, so it lives only as long as the key does.
const char* translation_detail::withoutContext(const char* key) {
    for (const char* c = key; *c != '\0'; ++c)
        if (*c == '\004') return c + 1;
    return key;
}

std::string withFullStop(std::string text) {
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

std::string withoutFullStop(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string fillPlaceholders(std::string_view pattern, std::span<const std::string_view> arguments) {
    std::string text;
    text.reserve(pattern.size());
    std::size_t k = 0;
    while (k < pattern.size()) {
        const std::size_t percent = pattern.find('%', k);
        if (percent == std::string_view::npos) break;
        text.append(pattern, k, percent - k);
        // One or two digits make the number, as gettext's check reads them.
        std::size_t end = percent + 1;
        std::size_t number = 0;
        // At most two digits are taken: "%123" is placeholder 12 followed by a plain 3.
        while (end < pattern.size() && end < percent + 3 && pattern[end] >= '0' && pattern[end] <= '9')
            number = number * 10 + static_cast<std::size_t>(pattern[end++] - '0');
        if (end > percent + 1 && number >= 1 && number <= arguments.size()) {
            text.append(arguments[number - 1]);
            k = end;
        } else {
            // Only the "%" is copied and reading resumes right after it, so "%%1" gives a "%" and
            // then the first argument.
            text += '%';
            k = percent + 1;
        }
    }
    text.append(pattern.substr(k));
    return text;
}

}  // namespace toravell
