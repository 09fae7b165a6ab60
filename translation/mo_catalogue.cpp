#include "translation/mo_catalogue.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace toravell {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash table size and offset

class Reader {
public:
    Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // The 32-bit number at `offset`, in the catalogue's byte order; nothing past the end.
    std::optional<std::uint32_t> number(std::uint64_t offset) const {
        if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
        unsigned char b[4];
        std::memcpy(b, bytes_.data() + offset, 4);
        if (bigEndian_) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }

    // String `k` of the table at `table`: a length and an offset, the string
    // followed by a NUL that its length leaves out.
    std::optional<std::string_view> string(std::uint64_t table, std::uint64_t k) const {
        const auto length = number(table + 8 * k);
        const auto offset = number(table + 8 * k + 4);
        if (!length || !offset) return std::nullopt;
        const std::uint64_t end = std::uint64_t{*offset} + *length;
        if (end >= bytes_.size() || bytes_[end] != '\0') return std::nullopt;
        return bytes_.substr(*offset, *length);
    }

private:
    std::string_view bytes_;
    bool bigEndian_;
};

// The value of a header field ("Plural-Forms"), up to its line end.
std::optional<std::string_view> headerField(std::string_view header, std::string_view name) {
    for (std::size_t at = 0; at < header.size();) {
        std::size_t end = header.find('\n', at);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(at, end - at);
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return line.substr(name.size() + 1);
        at = end + 1;
    }
    return std::nullopt;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Whether the header's Content-Type names a character set the program can show
// as it is: its texts are UTF-8, and nothing converts.
bool utf8Texts(std::string_view header) {
    const auto type = headerField(header, "Content-Type");
    if (!type) return true;
    const std::string value = lowerCase(*type);
    const std::size_t at = value.find("charset=");
    if (at == std::string::npos) return true;
    std::string charset = value.substr(at + 8);
    charset = charset.substr(0, charset.find_first_of(" \t;\r"));
    return charset == "utf-8" || charset == "utf8" || charset == "ascii" || charset == "us-ascii";
}

}  // namespace

std::optional<MoCatalogue> MoCatalogue::read(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    // The magic number read as little-endian tells the byte order of the rest.
    const auto magic = Reader(bytes, false).number(0);
    if (magic != kMagic && magic != kMagicSwapped) return std::nullopt;
    const Reader reader(bytes, magic == kMagicSwapped);

    const auto revision = reader.number(4);
    const auto count = reader.number(8);
    const auto originals = reader.number(12);
    const auto translations = reader.number(16);
    // Revision 1 adds strings that depend on the system (C's <inttypes.h>
    // macros), which this program's texts never use: the plain tables hold the rest.
    if (!revision || *revision >> 16 > 1 || !count || !originals || !translations) return std::nullopt;
    // Both tables in the bytes before a single entry is read: a huge count
    // in a small file fails here, not after reserving memory for it.
    const std::uint64_t tableSize = std::uint64_t{*count} * 8;
    if (std::uint64_t{*originals} + tableSize > bytes.size() || std::uint64_t{*translations} + tableSize > bytes.size())
        return std::nullopt;

    MoCatalogue catalogue;
    catalogue.entries_.reserve(*count);
    std::optional<std::string_view> header;
    for (std::uint32_t k = 0; k < *count; ++k) {
        const auto original = reader.string(*originals, k);
        const auto translation = reader.string(*translations, k);
        if (!original || !translation) return std::nullopt;
        const std::string_view key = original->substr(0, original->find('\0'));
        if (key.empty()) {
            if (!header) header = *translation;
        } else if (!translation->empty()) {
            catalogue.entries_.push_back({key, *translation});
        }
    }
    if (header) {
        if (!utf8Texts(*header)) return std::nullopt;
        if (const auto rule = headerField(*header, "Plural-Forms"))
            if (auto plural = PluralForms::parse(*rule)) catalogue.plural_ = std::move(*plural);
    }

    // msgfmt writes the originals sorted already; sorting here makes the
    // lookup right for any catalogue, and the first of equal keys wins.
    auto& entries = catalogue.entries_;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    entries.erase(
        std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
        entries.end());
    return catalogue;
}

const MoCatalogue::Entry* MoCatalogue::entry(std::string_view key) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const Entry& e, std::string_view k) { return e.key < k; });
    return it != entries_.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::string_view> MoCatalogue::find(std::string_view key) const {
    const Entry* e = entry(key);
    if (e == nullptr) return std::nullopt;
    return e->translation.substr(0, e->translation.find('\0'));
}

std::optional<std::string_view> MoCatalogue::findPlural(std::string_view singular, std::uint64_t n) const {
    const Entry* e = entry(singular);
    if (e == nullptr) return std::nullopt;
    const std::optional<std::uint64_t> form = plural_.evaluate(n);
    if (!form) return std::nullopt;
    std::string_view forms = e->translation;
    std::uint64_t k = *form < plural_.count() ? *form : 0;
    std::size_t start = 0;
    for (; k > 0; --k) {
        const std::size_t end = forms.find('\0', start);
        if (end == std::string_view::npos) return forms.substr(0, forms.find('\0'));
        start = end + 1;
    }
    return forms.substr(start, forms.find('\0', start) - start);
}

const BuiltInCatalogue* catalogueFor(std::span<const BuiltInCatalogue> catalogues, std::string_view localeName) {
    // "sr-Latn-RS": the language first, the region last; a script between is
    // not part of po/'s names.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("-_"));
    if (language.empty()) return nullptr;
    std::string wanted[2];
    const std::size_t last = localeName.find_last_of("-_");
    if (last != std::string_view::npos && last + 1 < localeName.size())
        wanted[0] = std::string(language) + "_" + std::string(localeName.substr(last + 1));
    wanted[1] = std::string(language);
    for (const std::string& name : wanted) {
        if (name.empty()) continue;
        for (const BuiltInCatalogue& c : catalogues)
            if (c.language == name) return &c;
    }
    return nullptr;
}

}  // namespace toravell
