// Cache.ini as the game might write it, or anything else: the splitter, fed in
// pieces of any size, must give the lines of the rule, and each line's pieces
// must be what the index format says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/cache_index.h"
#include "platform/files/lines.h"
#include "reference_lines.h"

using namespace toravell;

namespace {
void check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t pieceSize = data[0] % 64 + 1;  // the first byte picks how the text arrives
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::string> lines;
    const LineHandler collect = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    LineSplitter splitter;
    bool more = true;
    for (std::size_t at = 0; more && at < text.size(); at += pieceSize) more = splitter.feed(text.substr(at, pieceSize), collect);
    if (more) splitter.finish(collect);
    check(lines == fuzz::referenceLines(text));

    for (const std::string& line : lines) {
        const IndexLine l = examineIndexLine(line);
        const std::size_t equals = line.find('=');
        check((l.equals != IndexLine::npos) == (equals != std::string::npos && equals < 100));
        if (l.equals == IndexLine::npos) {
            check(!l.listed);
            continue;
        }
        check(l.key == std::string_view(line).substr(0, equals) && l.key.find('=') == std::string_view::npos);
        check(l.mapName == std::string_view(line).substr(equals + 1));
        if (l.dash == IndexLine::npos) {
            check(!l.listed && (l.mapName.find('-') == std::string_view::npos || l.mapName.find('-') >= 100));
            continue;
        }
        check(l.gameType == l.mapName.substr(0, l.dash) && l.mapName[l.dash] == '-');
        check(l.listed == (l.gameType == "DM" || l.gameType == "WAR" || l.gameType == "CTF" || l.gameType == "VCTF"));
    }
    return 0;
}
