#include "catalogue/cache_index.h"

#include <cstdint>
#include <cstring>

#include "platform/files/files.h"
#include "translation/translation.h"

namespace toravell {

namespace {
// A key, and a game-type field, has at most 99 characters.
constexpr std::size_t kPositionLimit = 100;
}  // namespace

IndexLine examineIndexLine(std::string_view line) {
    IndexLine l;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals >= kPositionLimit) return l;
    l.equals = equals;
    l.key = line.substr(0, equals);
    l.mapName = line.substr(equals + 1);
    const std::size_t dash = l.mapName.find('-');
    if (dash == std::string_view::npos || dash >= kPositionLimit) return l;
    l.dash = dash;
    l.gameType = l.mapName.substr(0, dash);
    l.listed = l.gameType == "DM" || l.gameType == "WAR" || l.gameType == "CTF" || l.gameType == "VCTF";
    return l;
}

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is not
// one (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t utf8Sequence(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

bool isUtf8(std::string_view text) {
    // Nearly every name is ASCII: eight bytes at a time, looking for a high bit.
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    while (at < text.size()) {
        const std::size_t n = utf8Sequence(text.substr(at));
        if (n == 0) return false;
        at += n;
    }
    return true;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five it leaves
// undefined map to the control characters of the same number, as Windows does.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string_view utf8FromIndex(std::string_view text, std::string& buffer) {
    if (isUtf8(text)) return text;
    buffer.clear();
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char16_t code = byte < 0x80 ? byte : byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
        if (code < 0x80) {
            buffer += static_cast<char>(code);
        } else if (code < 0x800) {
            buffer += static_cast<char>(0xC0 | (code >> 6));
            buffer += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            buffer += static_cast<char>(0xE0 | (code >> 12));
            buffer += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            buffer += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return buffer;
}

IndexNames decodedNames(const IndexLine& line, std::string& keyBuffer, std::string& mapNameBuffer) {
    return {utf8FromIndex(line.key, keyBuffer), utf8FromIndex(line.mapName, mapNameBuffer)};
}

IndexRead readCacheIndex(const std::function<void()>& restart, const LineHandler& onLine, std::size_t* nulLine) {
    if (nulLine != nullptr) *nulLine = 0;
    // The game may be writing the index meanwhile; that must not stop the test.
    if (!canOpenForReading(kCacheIndex, ShareMode::ReadWrite)) return IndexRead::Missing;
    // The read itself keeps writers out, or reads again until the file held still.
    if (!readLines(kCacheIndex, ShareMode::Read, restart, onLine, nulLine)) return IndexRead::Unreadable;
    return IndexRead::Read;
}

std::string nulInIndexText(std::size_t line) {
    return fill(tr("Cache.ini holds a NUL byte at line %1: what follows was not read."), line);
}

}  // namespace toravell
