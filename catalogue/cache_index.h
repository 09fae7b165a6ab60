// The game's cache index, Cache.ini: which of its lines name a map we list, and
// reading it line by line. Headless.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/lines.h"

namespace toravell {

inline constexpr const char* kCacheIndex = "Cache.ini";

// One line of the index cut into its pieces, as far as the line gets.
struct IndexLine {
    static constexpr std::size_t npos = std::string_view::npos;
    std::size_t equals = npos;  // the first "=", when it stands below 100
    std::size_t dash = npos;    // the map name's first "-", when it stands below 100
    std::string_view key;       // before the first "="
    std::string_view mapName;   // after it, to the end of the line
    std::string_view gameType;  // the map name before its first "-"
    bool listed = false;        // the game type is DM, WAR, CTF or VCTF
};
IndexLine examineIndexLine(std::string_view line);

// A text of the index as UTF-8: itself when it is UTF-8, else read as
// Windows-1252, as an older game writes it on a Western system. Every system
// reads each name the same way, so the Linux build writes DM-Café.ut3 with the
// name that the game, under Wine, opens. `buffer` holds a converted text.
std::string_view utf8FromIndex(std::string_view text, std::string& buffer);

// The key and map name of a line, each as utf8FromIndex gives it.
struct IndexNames {
    std::string_view key;
    std::string_view mapName;
};
IndexNames decodedNames(const IndexLine& line, std::string& keyBuffer, std::string& mapNameBuffer);

enum class IndexRead {
    Read,        // every line was handed over
    Missing,     // the index cannot even be opened: there is none to speak of
    Unreadable,  // it could be opened, but not read whole
};

// Reads the working folder's index, handing each line to `onLine`; `restart`
// runs before the lines are handed over again, and after a failed read.
// `nulLine`, when given, receives the line in which a NUL byte ended the index
// (the lines after it were not read), or 0.
IndexRead readCacheIndex(const std::function<void()>& restart, const LineHandler& onLine,
                         std::size_t* nulLine = nullptr);

// What to tell the player when a NUL byte ended the index at that line.
std::string nulInIndexText(std::size_t line);

}  // namespace toravell
