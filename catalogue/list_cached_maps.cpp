// Reading Cache.ini into the main window's map list and its hidden key list.
#include <charconv>
#include <string_view>

#include "app/tform1.h"
#include "catalogue/cache_index.h"
#include "forms/error.h"
#include "translation/translation.h"

namespace toravell {

namespace {

// The reader's intermediate values pass through the window's scratch boxes: after
// a run each box holds the value of the last line that got that far.
const std::string& throughBox(Edit& box, std::string_view text) {
    box.text.assign(text);
    return box.text;
}

void throughBox(Edit& box, std::size_t number) {
    char digits[24];
    box.text.assign(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

bool TForm1::ListCachedMaps() {
    CheckListBox4.clear();
    ListBox9.clear();
    Edit* const scratch[] = {&Edit26, &Edit27, &Edit28, &Edit29};
    std::string before[std::size(scratch)];
    for (std::size_t i = 0; i < std::size(scratch); ++i) before[i] = scratch[i]->text;
    // A read that starts over leaves nothing of the lines it took back.
    const auto restart = [&] {
        CheckListBox4.clear();
        ListBox9.clear();
        for (std::size_t i = 0; i < std::size(scratch); ++i) scratch[i]->text = before[i];
    };

    std::string keyBuffer, nameBuffer;
    std::size_t nulLine = 0;
    const IndexRead read = readCacheIndex(restart, [&](std::string_view fileLine) {
        const IndexLine line = examineIndexLine(throughBox(Edit26, fileLine));
        if (line.equals == IndexLine::npos) return true;
        throughBox(Edit27, line.equals);
        if (line.dash == IndexLine::npos) return true;
        throughBox(Edit29, line.dash);
        throughBox(Edit28, line.gameType);
        if (line.listed) {
            const IndexNames names = decodedNames(line, keyBuffer, nameBuffer);
            CheckListBox4.add(names.mapName);
            ListBox9.add(names.key);
        }
        return true;
    }, &nulLine);
    if (read == IndexRead::Missing) {
        CheckListBox4.add(tr("No maps in your Cache"));
        CheckListBox4.enabled = false;
        BitBtn1.visible = false;
        return false;
    }
    if (read == IndexRead::Unreadable) throw fileOpenError(kCacheIndex);
    // The maps after it are not in the list, and emptying would not know them.
    if (nulLine != 0) ShowMessage(nulInIndexText(nulLine));
    return true;
}

}  // namespace toravell
