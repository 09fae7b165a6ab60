// The form's menu bar: built from the model, its items greyed as the model says,
// and Windows' keys for it (F10, Alt alone, Alt with a mnemonic), which FLTK
// lacks.
#include "ui_fltk/form_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <algorithm>
#include <cctype>
#include <utility>

#include "forms/mnemonics.h"
#include "ui_fltk/scale.h"

namespace toravell {

namespace {

// A menu caption as FLTK's label: "&" before the mnemonic, FLTK's own "&" and
// "@" doubled so they draw as themselves.
std::string menuLabel(const std::string& caption, std::size_t mnemonic) {
    std::string label;
    for (std::size_t k = 0; k < caption.size(); ++k) {
        if (k == mnemonic) label += '&';
        if (caption[k] == '&' || caption[k] == '@') label += caption[k];
        label += caption[k];
    }
    return label;
}

// FLTK 1.3 opens a menu bar's menu with no item chosen and has no call to
// choose one; the Down key does it, so the menu gets one once it is up.
void chooseFirstItem(void*) {
    Fl_Window* menu = Fl::grab();
    if (menu == nullptr) return;
    static char noText[1] = "";
    Fl::e_keysym = FL_Down;
    Fl::e_state = 0;
    Fl::e_text = noText;
    Fl::e_length = 0;
    Fl::handle(FL_KEYBOARD, menu);
}

}  // namespace

void FormWindow::buildMenu(int width, int height) {
    bar_ = new Fl_Menu_Bar(0, 0, width, height);
    bar_->box(FL_FLAT_BOX);
    bar_->color(FL_WHITE);
    bar_->textfont(FL_HELVETICA);
    bar_->textsize(px(12));
    std::vector<std::string> captions;
    for (const MenuItem& m : form_.menu) captions.push_back(m.caption);
    const std::vector<std::size_t> mnemonics = automaticMnemonics(captions);
    std::vector<Fl_Menu_Item> items;
    for (std::size_t k = 0; k < form_.menu.size(); ++k) {
        const std::string& caption = form_.menu[k].caption;
        TopMenu top;
        top.item = static_cast<int>(items.size());
        top.plain = menuLabel(caption, kNoMnemonic);
        top.marked = menuLabel(caption, mnemonics[k]);
        top.key = mnemonics[k] == kNoMnemonic ? 0 : std::tolower(static_cast<unsigned char>(caption[mnemonics[k]]));
        topMenus_.push_back(std::move(top));
        addMenuItem(form_.menu[k], items);
    }
    items.push_back(Fl_Menu_Item{});
    bar_->copy(items.data());  // the items, not their strings: those stay ours
}

void FormWindow::addMenuItem(MenuItem& m, std::vector<Fl_Menu_Item>& out) {
    menuLabels_.push_back(menuLabel(m.caption, kNoMnemonic));
    Fl_Menu_Item item{};
    item.text = menuLabels_.back().c_str();
    itemPlaces_.push_back({&m, static_cast<int>(out.size()), m.items.empty() ? 0 : FL_SUBMENU});
    if (!m.items.empty()) {
        item.flags = FL_SUBMENU;
        out.push_back(item);
        for (MenuItem& sub : m.items) addMenuItem(sub, out);
        out.push_back(Fl_Menu_Item{});  // ends the submenu
    } else {
        menuBindings_.push_back({this, &m});
        item.callback_ = &FormWindow::onMenuChosen;
        item.user_data_ = &menuBindings_.back();
        out.push_back(item);
    }
}

void FormWindow::syncMenu() {
    for (const ItemPlace& p : itemPlaces_) {
        const int flags = p.flags | (p.item->enabled ? 0 : FL_MENU_INACTIVE);
        if (bar_->menu()[p.index].flags != flags) {
            bar_->mode(p.index, flags);
            bar_->redraw();
        }
    }
    if (bar_ != nullptr) {
        // A bar whose menus are all greyed takes no click: a click on a greyed
        // title would run the pulldown's loop too.
        const bool any = std::any_of(form_.menu.begin(), form_.menu.end(), [](const MenuItem& m) { return m.enabled; });
        if (any != (bar_->active() != 0)) any ? bar_->activate() : bar_->deactivate();
    }
}

void FormWindow::onMenuChosen(Fl_Widget*, void* binding) {
    const auto* b = static_cast<MenuBinding*>(binding);
    b->window->dispatch_(b->item->onClick);
}

// Windows' keys for a menu bar: F10, and Alt pressed and let go alone, open
// the first menu; Alt with a menu's mnemonic opens that menu at its first
// item; the mnemonics show underlined while Alt is down or the menu is open
// by keyboard.
bool FormWindow::menuKey(int event) {
    if (bar_ == nullptr) return false;
    const int key = Fl::event_key();
    const bool alt = key == FL_Alt_L || key == FL_Alt_R;
    switch (event) {
        case FL_KEYBOARD:
        case FL_SHORTCUT: {
            if (alt) {
                if (event == FL_KEYBOARD && !altAlone_) {
                    altAlone_ = true;
                    showMnemonics(true);
                }
                return true;
            }
            altAlone_ = false;
            const int modifiers = Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
            if (key == FL_F + 10 && modifiers == 0) {
                openMenu(0, false);
                return true;
            }
            if (modifiers == FL_ALT && key > 0 && key < 0x80 && std::isalnum(key)) {
                for (std::size_t k = 0; k < topMenus_.size(); ++k) {
                    if (topMenus_[k].key != std::tolower(key)) continue;
                    openMenu(k, true);
                    return true;
                }
            }
            showMnemonics(false);
            return false;
        }
        case FL_KEYUP:
            if (!alt) return false;
            if (std::exchange(altAlone_, false))
                openMenu(0, false);
            else
                showMnemonics(false);
            return true;
        case FL_PUSH:
        case FL_UNFOCUS:
        case FL_HIDE:
            altAlone_ = false;
            showMnemonics(false);
            return false;
        default:
            return false;
    }
}

void FormWindow::showMnemonics(bool show) {
    if (show == mnemonicsShown_) return;
    mnemonicsShown_ = show;
    for (const TopMenu& top : topMenus_) bar_->replace(top.item, (show ? top.marked : top.plain).c_str());
    bar_->redraw();
}

void FormWindow::openMenu(std::size_t k, bool atFirstItem) {
    // A greyed menu opens nothing: FLTK's pulldown would still run its loop,
    // unseen, holding the events (and long work's progress) until Escape.
    if (k >= topMenus_.size() || !form_.menu[k].enabled) return;
    showMnemonics(true);
    const Fl_Menu_Item* title = bar_->menu() + topMenus_[k].item;
    const Fl_Menu_Item* chosen = nullptr;
    for (;;) {
        if (atFirstItem) Fl::add_timeout(0.0, chooseFirstItem);
        chosen = bar_->menu()->pulldown(bar_->x(), bar_->y(), bar_->w(), bar_->h(), title, bar_, nullptr, 1);
        Fl::remove_timeout(chooseFirstItem);
        // Enter on a menu's title opens it at its first item, as on Windows.
        const int key = Fl::event_key();
        const bool entered = Fl::event() == FL_KEYBOARD && (key == FL_Enter || key == FL_KP_Enter || key == ' ');
        if (chosen == nullptr || !chosen->submenu() || !entered || atFirstItem) break;
        title = chosen;
        atFirstItem = true;
    }
    showMnemonics(false);
    if (chosen != nullptr && !chosen->submenu()) bar_->picked(chosen);
}

}  // namespace toravell
