// The form's menus: the menu bar built from the model, its texts and greying
// kept as the model says, and a list's context menu.
#include "ui_win32/form_window.h"

#include <windowsx.h>

#include "forms/mnemonics.h"
#include "platform/win32/unicode_win32.h"
#include "ui_win32/form_window_ids.h"

namespace toravell {

namespace {

// A caption as a menu shows it: an "&" of its own is doubled, else it would mark a mnemonic.
std::string menuText(const std::string& caption) {
    std::string text;
    for (char ch : caption) {
        text += ch;
        if (ch == '&') text += '&';
    }
    return text;
}

// The menu bar's texts with an automatic mnemonic each, so that Alt and that
// key open the menu.
std::vector<std::string> menuBarTexts(const std::vector<MenuItem>& items) {
    std::vector<std::string> captions;
    for (const MenuItem& item : items) captions.push_back(item.caption);
    // The captions go in together and the results come back in the same order, one index into each
    // caption, or kNoMnemonic.
    const std::vector<std::size_t> mnemonics = automaticMnemonics(captions);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < captions.size(); ++k) {
        const std::size_t at = mnemonics[k];
        // The halves are doubled separately so that the mnemonic's own "&" stays single: "R&D
        // maps" with its mnemonic at 4 becomes "R&&D &maps".
        texts.push_back(at == kNoMnemonic ? menuText(captions[k])
                                          : menuText(captions[k].substr(0, at)) + '&' + menuText(captions[k].substr(at)));
    }
    return texts;
}

}  // namespace

// Calls itself for submenus, adding to menuEntries_ as it goes. The entries keep pointers into
// `items`, so the model's item vectors must not grow or be replaced afterwards. For the bar, menu_
// must already be set, as that is how its level is recognised.
void FormWindow::buildMenu(HMENU menu, std::vector<MenuItem>& items) {
    const std::vector<std::string> barTexts = menu == menu_ ? menuBarTexts(items) : std::vector<std::string>{};
    for (UINT position = 0; position < items.size(); ++position) {
        MenuItem& item = items[position];
        const std::string text = menu == menu_ ? barTexts[position] : menuText(item.caption);
        if (item.caption == "-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!item.items.empty()) {
            HMENU popup = CreatePopupMenu();
            buildMenu(popup, item.items);
            // The parent menu now owns the popup and destroys it along with itself.
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), wideText(text).c_str());
        } else {
            // The id is the index this item's entry is about to get, plus kFirstMenuId. Separators
            // and popups use up an index too, and a popup's entry follows those of its children:
            // two items in the first popup get 1000 and 1001, the popup takes index 2, and the
            // next popup's first item gets 1003.
            const UINT id = kFirstMenuId + static_cast<UINT>(menuEntries_.size());
            AppendMenuW(menu, MF_STRING, id, wideText(text).c_str());
        }
        menuEntries_.push_back({&item, menu, position, text});
    }
}

// Gives one text per entry, in the order of menuEntries_, so syncMenu can compare them index by
// index.
std::vector<std::string> FormWindow::menuTexts() const {
    const std::vector<std::string> barTexts = menuBarTexts(form_.menu);
    std::vector<std::string> texts;
    for (const MenuEntry& e : menuEntries_)
        texts.push_back(e.menu == menu_ ? barTexts[e.position] : menuText(e.item->caption));
    return texts;
}

void FormWindow::syncMenu() {
    if (menuEntries_.empty()) return;
    const std::vector<std::string> texts = menuTexts();
    bool changed = false;
    for (std::size_t k = 0; k < menuEntries_.size(); ++k) {
        MenuEntry& e = menuEntries_[k];
        if (e.item->enabled != e.enabled) {
            // By position, because entries that open a popup were given no id.
            EnableMenuItem(e.menu, e.position, MF_BYPOSITION | (e.item->enabled ? MF_ENABLED : MF_GRAYED));
            e.enabled = e.item->enabled;
            changed = true;
        }
        if (texts[k] == e.text || e.item->caption == "-") continue;
        std::wstring wide = wideText(texts[k]);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        // Only the string is replaced; the item's id, state and submenu stay as they are.
        info.fMask = MIIM_STRING;
        info.dwTypeData = wide.data();
        SetMenuItemInfoW(e.menu, e.position, TRUE, &info);
        e.text = texts[k];
        changed = true;
    }
    // A changed bar is not repainted by itself; one redraw after the loop covers every change.
    if (changed) DrawMenuBar(hwnd_);
}

void FormWindow::showContextMenu(Widget& w, LPARAM at) {
    std::vector<MenuItem>& items = w.model.contextMenu;
    if (items.empty()) return;
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: below the current row, or at the list's corner.
        RECT r{};
        const LRESULT caret = SendMessageW(w.hwnd, LB_GETCARETINDEX, 0, 0);
        if (caret == LB_ERR || SendMessageW(w.hwnd, LB_GETITEMRECT, static_cast<WPARAM>(caret),
                                            reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            GetClientRect(w.hwnd, &r);
        p = {r.left + metrics_.px(20), r.bottom};
        ClientToScreen(w.hwnd, &p);
    }
    HMENU popup = CreatePopupMenu();
    for (UINT k = 0; k < items.size(); ++k) {
        std::string text = menuText(items[k].caption);
        if (!items[k].shortcut.empty()) text += "\t" + items[k].shortcut;
        // Ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed without a
        // choice.
        AppendMenuW(popup, MF_STRING, k + 1, wideText(text).c_str());
    }
    // The choice comes back as the return value and no WM_COMMAND is sent, so these small ids
    // never reach the window's command handling.
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, hwnd_, nullptr));
    DestroyMenu(popup);
    if (chosen >= 1 && chosen <= items.size()) run(items[chosen - 1].onClick);
}

}  // namespace toravell
