// Reading Cache.ini into the main window's map list and its hidden key list.
#include <charconv>
#include <string_view>

#include "app/tform1.h"
#include "forms/error.h"
#include "forms/lines.h"
#include "platform/files.h"

namespace toravell {

namespace {

constexpr const char* kCacheIndex = "Cache.ini";
// A key, and a game-type field, has at most 99 characters.
constexpr std::size_t kPositionLimit = 100;

bool isListedGameType(std::string_view field) {
    return field == "DM" || field == "WAR" || field == "CTF" || field == "VCTF";
}

// Each intermediate value passes through its scratch box and is used as read back.
const std::string& throughBox(Edit& box, std::string_view text) {
    box.text.assign(text);
    return box.text;
}

std::size_t throughBox(Edit& box, std::size_t number) {
    char digits[24];
    box.text.assign(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    std::size_t back = 0;
    std::from_chars(box.text.data(), box.text.data() + box.text.size(), back);
    return back;
}

}  // namespace

bool TForm1::ListCachedMaps() {
    CheckListBox4.clear();
    ListBox9.clear();
    // The game may be writing the index meanwhile; that must not stop the test.
    if (!canOpenForReading(kCacheIndex, ShareMode::ReadWrite)) {
        CheckListBox4.add("No maps in your Cache");
        CheckListBox4.enabled = false;
        BitBtn1.visible = false;
        return false;
    }
    const std::optional<std::string> index = readWholeFile(kCacheIndex, ShareMode::Read);
    if (!index) throw fileOpenError(kCacheIndex);

    for (std::string_view fileLine : splitLines(*index)) {
        const std::string_view line = throughBox(Edit26, fileLine);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals >= kPositionLimit) continue;
        const std::size_t p = throughBox(Edit27, equals);
        const std::string_view key = line.substr(0, p);
        const std::string_view mapName = line.substr(p + 1);
        const std::size_t dash = mapName.find('-');
        if (dash == std::string_view::npos || dash >= kPositionLimit) continue;
        const std::size_t q = throughBox(Edit29, dash);
        if (isListedGameType(throughBox(Edit28, mapName.substr(0, q)))) {
            CheckListBox4.add(std::string(mapName));
            ListBox9.add(std::string(key));
        }
    }
    return true;
}

}  // namespace toravell
