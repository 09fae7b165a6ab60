// Writes small compiled catalogues (.mo) for the tests, in either byte order,
// laid out as msgfmt lays them out without a hash table: the header, the
// table of originals, the table of translations, then the strings, each
// followed by a NUL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toravell::testkit {

struct MoEntry {
    std::string original;  // a plural text: singular, NUL, plural; a context: context, byte 4, text
    std::string translation;  // a plural text: its forms, separated by NULs
};

inline void putNumber(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
    for (int k = 0; k < 4; ++k) {
        const int shift = bigEndian ? 24 - 8 * k : 8 * k;
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> shift) & 0xff);
    }
}

// The entries in the order given: msgfmt sorts them, a test may not.
inline std::string moCatalogue(const std::vector<MoEntry>& entries, bool bigEndian = false) {
    const auto count = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::string bytes(translations + 8 * count, '\0');
    putNumber(bytes, 0, 0x950412de, bigEndian);
    putNumber(bytes, 4, 0, bigEndian);
    putNumber(bytes, 8, count, bigEndian);
    putNumber(bytes, 12, originals, bigEndian);
    putNumber(bytes, 16, translations, bigEndian);
    putNumber(bytes, 20, 0, bigEndian);
    putNumber(bytes, 24, static_cast<std::uint32_t>(bytes.size()), bigEndian);
    const auto addString = [&](std::uint32_t table, std::uint32_t k, const std::string& text) {
        putNumber(bytes, table + 8 * k, static_cast<std::uint32_t>(text.size()), bigEndian);
        putNumber(bytes, table + 8 * k + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
        bytes += text;
        bytes += '\0';
    };
    for (std::uint32_t k = 0; k < count; ++k) addString(originals, k, entries[k].original);
    for (std::uint32_t k = 0; k < count; ++k) addString(translations, k, entries[k].translation);
    return bytes;
}

// A header entry naming the character set and the plural rule.
inline MoEntry moHeader(const std::string& pluralForms, const std::string& charset = "UTF-8") {
    return {"", "Content-Type: text/plain; charset=" + charset + "\nPlural-Forms: " + pluralForms + "\n"};
}

}  // namespace toravell::testkit
