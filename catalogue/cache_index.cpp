#include "catalogue/cache_index.h"

#include "platform/files.h"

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

IndexRead readCacheIndex(const std::function<void()>& restart, const LineHandler& onLine) {
    // The game may be writing the index meanwhile; that must not stop the test.
    if (!canOpenForReading(kCacheIndex, ShareMode::ReadWrite)) return IndexRead::Missing;
    // The read itself keeps writers out, or reads again until the file held still.
    if (!readLines(kCacheIndex, ShareMode::Read, restart, onLine)) return IndexRead::Unreadable;
    return IndexRead::Read;
}

}  // namespace toravell
