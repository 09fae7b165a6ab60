#include "ui_fltk/form_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/x.H>  // last: it defines None, a name forms/ uses too
#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "forms/mnemonics.h"
#include "ui_fltk/scale.h"

namespace toravell {

// Keeps the designed tab order (FLTK's own follows the children's order, which
// is the designed stacking order), keeps Escape from closing the window, and
// takes the menu's keys (F10, Alt) before any widget does.
class FormWindow::NativeWindow final : public Fl_Double_Window {
public:
    NativeWindow(FormWindow& owner, int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h), owner_(owner) {}

    void stacking(Stacking s) {
        clear_flag(MODAL | NON_MODAL);
        if (s == Stacking::Modal)
            set_modal();
        else if (s == Stacking::Modeless)
            set_non_modal();
    }

    int handle(int event) override {
        if (owner_.menuKey(event)) return 1;
        if (event == FL_KEYBOARD) {
            // What no widget took: the form's own keys work wherever the focus is.
            const int key = Fl::event_key();
            if ((Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == FL_CTRL && key >= 'a' && key <= 'z' &&
                owner_.formShortcut(key))
                return 1;
            switch (key) {
                case FL_Tab:
                    owner_.moveFocus((Fl::event_state() & FL_SHIFT) == 0);
                    return 1;
                case FL_Left:
                case FL_Right:
                case FL_Up:
                case FL_Down:
                    return 1;  // arrows move the focus only inside a list, as on Windows
                default: break;
            }
        } else if (event == FL_FOCUS && owner_.focusFirst()) {
            return 1;
        }
        const int handled = Fl_Double_Window::handle(event);
        rememberFocus();
        return handled;
    }

    // Made larger by the user: the anchors put each control where it belongs.
    void resize(int x, int y, int w, int h) override {
        const bool sized = w != this->w() || h != this->h();
        Fl_Double_Window::resize(x, y, w, h);
        if (sized) owner_.layout();
    }

    // The first paint lays out the text first, in one pass with the final fonts.
    void draw() override {
        if (!textLaidOut_) {
            textLaidOut_ = true;
            startTextLayout();
            owner_.layoutText();
        }
        if ((damage() & FL_DAMAGE_ALL) == 0) redrawCovering();
        Fl_Double_Window::draw();
        owner_.publishTextFit();
    }

    // FLTK draws a widget that redraws alone and nothing else, so it would
    // cover a later sibling lying on it, such as a button on a text box's
    // corner. The children's order is the design's creation order and so its
    // stacking order: every later sibling over a widget that paints its whole
    // area is drawn again after it.
    void redrawCovering() {
        const int n = children();
        for (int below = 0; below < n; ++below) {
            const Fl_Widget& w = *child(below);
            if (w.damage() == 0 || !w.visible() || w.box() == FL_NO_BOX) continue;
            for (int above = below + 1; above < n; ++above) {
                Fl_Widget& o = *child(above);
                const bool overlaps = o.x() < w.x() + w.w() && w.x() < o.x() + o.w() && o.y() < w.y() + w.h() &&
                                      w.y() < o.y() + o.h();
                if (overlaps && o.visible()) o.damage(FL_DAMAGE_ALL);
            }
        }
    }

    void rememberFocus() {
        Fl_Widget* focus = Fl::focus();
        if (focus != nullptr && focus != this && contains(focus)) lastFocus = focus;
    }

    Fl_Widget* lastFocus = nullptr;  // given back when the window is active again

private:
    FormWindow& owner_;
    bool textLaidOut_ = false;
};

namespace {

bool takesFocusNow(Fl_Widget* w) { return w->visible_r() && w->active_r() && w->take_focus(); }

// A control's corner in the design, relative to the client area.
std::pair<int, int> designOrigin(const Control& control) {
    if (control.parent == nullptr) return {control.bounds.left, control.bounds.top};
    const auto [left, top] = designOrigin(*control.parent);
    return {left + control.bounds.left, top + control.bounds.top};
}

// Design positions are relative to the parent's client area at 96 dots per
// inch; FLTK's to the window, in screen pixels.
Placement placementOf(const Control& control, int menuHeight, int designClientWidth) {
    const Rect r = placeOnForm(control, px);
    Placement p{r.left, r.top + menuHeight, r.width, r.height, px(designClientWidth)};
    if (control.parent != nullptr)  // inside the group's frame
        p.rightLimit = px(designOrigin(*control.parent).first + control.parent->bounds.width - 2);
    return p;
}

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

// The controls under one parent in tab order; a group box's children take the
// group box's place.
void appendTabOrder(const Form& form, const Control* parent, std::vector<const Control*>& out) {
    std::vector<const Control*> level;
    for (const auto& c : form.controls)
        if (c->parent == parent) level.push_back(c.get());
    const auto rank = [](const Control* c) { return c->tabOrder < 0 ? 1 << 30 : c->tabOrder; };
    std::stable_sort(level.begin(), level.end(), [&](const Control* a, const Control* b) { return rank(a) < rank(b); });
    for (const Control* c : level) {
        if (c->kind == ControlKind::GroupBox)
            appendTabOrder(form, c, out);
        else if (c->tabOrder >= 0)
            out.push_back(c);
    }
}

}  // namespace

FormWindow::FormWindow(Form& form, Dispatch dispatch) : form_(form), dispatch_(std::move(dispatch)) {
    const int menuHeight = form.menu.empty() ? 0 : px(kMenuBarHeight);
    menuHeight_ = menuHeight;
    const int width = px(form.clientWidth);
    const int height = px(form.clientHeight) + menuHeight;
    // The designed place scales with the screen, as the window does (and as
    // Windows places it).
    window_ = std::make_unique<NativeWindow>(*this, px(form.left), px(form.top), width, height);
    window_->color(FL_WHITE);
    window_->begin();
    if (menuHeight > 0) buildMenu(width, menuHeight);
    for (const auto& c : form.controls)
        controls_.push_back(createControlWidget(*c, placementOf(*c, menuHeight, form.clientWidth), dispatch_));
    window_->end();
    window_->resizable(nullptr);  // FLTK moves no child: layout() places them all
    if (form.sizeable) {
        // Never smaller than designed; its controls follow their anchors.
        window_->size_range(width, height, 0, 0);
    } else {
        // It keeps its designed size. Should a window manager maximise it all
        // the same, the controls stay where they are and white space grows around them.
        window_->size_range(width, height, width, height);
    }
    window_->callback([](Fl_Widget*, void* self) { static_cast<FormWindow*>(self)->closeByWindowManager(); }, this);

    std::vector<const Control*> ordered;
    appendTabOrder(form, nullptr, ordered);
    for (std::size_t k = 0; k < form.controls.size(); ++k) {
        const Control* c = form.controls[k].get();
        Fl_Widget& w = controls_[k]->widget();
        if (std::find(ordered.begin(), ordered.end(), c) == ordered.end()) w.clear_visible_focus();
    }
    for (const Control* c : ordered) {
        const auto at = std::find_if(form.controls.begin(), form.controls.end(),
                                     [c](const auto& owned) { return owned.get() == c; });
        tabOrder_.push_back(&controls_[static_cast<std::size_t>(at - form.controls.begin())]->widget());
    }
}

FormWindow::~FormWindow() = default;

Fl_Window& FormWindow::window() { return *window_; }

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

void FormWindow::closeByWindowManager() {
    // FLTK closes a window on Escape by calling this too; a form closes only as
    // its handlers say: Escape clicks the form's cancel button, if it has one.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        if (const Control* cancel = form_.cancelControl()) dispatch_(cancel->onClick);
        return;
    }
    dispatch_([this] { form_.Close(); });
}

void FormWindow::sync() {
    if (form_.caption != caption_) {
        caption_ = form_.caption;
        window_->copy_label(caption_.c_str());
    }
    for (auto& c : controls_) c->sync();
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
    if (form_.focusRevision != focusRevision_) {
        focusRevision_ = form_.focusRevision;
        for (std::size_t k = 0; k < form_.controls.size(); ++k) {
            if (form_.controls[k].get() != form_.focusRequest) continue;
            // Also where the focus goes back to once a box over the window closes.
            Fl_Widget& w = controls_[k]->widget();
            if (w.visible_r() && w.active_r()) {
                window_->lastFocus = &w;
                if (shown()) w.take_focus();
            }
        }
    }
}

void FormWindow::layoutText() {
    for (auto& c : controls_) c->layoutText();
}

namespace {

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::GroupBox: return "groupbox";
        case ControlKind::Label: return "label";
        case ControlKind::Edit: return "edit";
        case ControlKind::Button: return "button";
        case ControlKind::BitBtn: return "bitbtn";
        case ControlKind::CheckBox: return "checkbox";
        case ControlKind::ListBox: return "listbox";
        case ControlKind::CheckListBox: return "checklistbox";
        case ControlKind::RichEdit: return "richedit";
        case ControlKind::ProgressBar: return "progressbar";
    }
    return "control";
}

}  // namespace

void FormWindow::publishTextFit() {
    if (!window_->shown()) return;
    std::string report;
    for (std::size_t k = 0; k < controls_.size(); ++k) {
        const Fl_Widget& w = controls_[k]->widget();
        report += form_.controls[k]->name + ' ' + kindName(form_.controls[k]->kind) + ' ' +
                  (w.visible_r() ? '1' : '0');
        for (int n : {w.x(), w.y(), w.w(), w.h()}) report += ' ' + std::to_string(n);
        if (const std::optional<TextFit> fit = controls_[k]->textFit()) {
            for (int n : {fit->needed, fit->room, fit->size, fit->designSize}) report += ' ' + std::to_string(n);
            if (fit->roomHeight > 0)
                report += ' ' + std::to_string(fit->neededHeight) + ' ' + std::to_string(fit->roomHeight);
        }
        report += '\n';
    }
    if (report == publishedFit_) return;
    publishedFit_ = report;
    const Atom atom = XInternAtom(fl_display, "_TORAVELL_TEXT_FIT", False);
    const Atom text = XInternAtom(fl_display, "STRING", False);
    XChangeProperty(fl_display, fl_xid(window_.get()), atom, text, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(report.data()), static_cast<int>(report.size()));
}

void FormWindow::show(Stacking stacking, FormWindow* mainWindow) {
    window_->stacking(stacking);
    if (form_.position == FormPosition::MainFormCenter && mainWindow != nullptr && mainWindow->shown()) {
        // Centred over the main window, kept on the screen it is on.
        const Fl_Window& main = mainWindow->window();
        int sx, sy, sw, sh;
        Fl::screen_work_area(sx, sy, sw, sh, main.x() + main.w() / 2, main.y() + main.h() / 2);
        const int x = std::clamp(main.x() + (main.w() - window_->w()) / 2, sx, std::max(sx, sx + sw - window_->w()));
        const int y = std::clamp(main.y() + (main.h() - window_->h()) / 2, sy, std::max(sy, sy + sh - window_->h()));
        window_->position(x, y);
    }
    window_->show();
    // The border icons as Windows reads them: without the system menu no box shows.
    const BorderIcons& icons = form_.borderIcons;
    setTitleBarButtons(*window_, icons.systemMenu, icons.systemMenu && icons.minimize,
                       icons.systemMenu && icons.maximize);
}

void FormWindow::hide() {
    window_->hide();
    cursorShown_ = -1;  // a window shown again starts with the plain arrow
}

namespace {

// The cursor theme's arrow with a watch, which says "working, yet answering";
// 0 where the theme has none (the X core cursors have no such shape).
Cursor arrowWithWatch() {
    static const Cursor cursor = [] {
        Cursor c = XcursorLibraryLoadCursor(fl_display, "left_ptr_watch");
        return c != 0 ? c : XcursorLibraryLoadCursor(fl_display, "progress");
    }();
    return cursor;
}

// Whether the pointer is over an enabled button of this window.
bool overLiveButton(const Fl_Window& window) {
    Fl_Widget* below = Fl::belowmouse();
    return below != nullptr && below->window() == &window && dynamic_cast<Fl_Button*>(below) != nullptr &&
           below->visible_r() && below->active_r();
}

}  // namespace

void FormWindow::showPointer(Pointer look) {
    if (!shown()) return;
    enum { kArrow, kWatch, kArrowWithWatch };
    int shape = look == Pointer::Busy ? kWatch : kArrow;
    if (look == Pointer::Working && !overLiveButton(*window_)) shape = kArrowWithWatch;
    if (shape == cursorShown_) return;
    cursorShown_ = shape;
    if (shape == kArrowWithWatch) {
        if (const Cursor c = arrowWithWatch()) {
            XDefineCursor(fl_display, fl_xid(window_.get()), c);
            return;
        }
        shape = kWatch;
    }
    window_->cursor(shape == kWatch ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
}

bool FormWindow::shown() const { return window_->shown() != 0; }

bool FormWindow::formShortcut(int key) {
    MenuItem* item = form_.shortcut(std::string("Ctrl+") + static_cast<char>(key - 'a' + 'A'));
    if (item == nullptr) return false;
    dispatch_(item->onClick);
    return true;
}

void FormWindow::layout() {
    const int grownWidth = window_->w() - px(form_.clientWidth);
    const int grownHeight = window_->h() - menuHeight_ - px(form_.clientHeight);
    if (bar_ != nullptr) bar_->resize(0, 0, window_->w(), menuHeight_);
    for (std::size_t k = 0; k < form_.controls.size(); ++k) {
        const Control& c = *form_.controls[k];
        const Rect r = placeOnForm(c, px, std::max(0, grownWidth), std::max(0, grownHeight));
        Fl_Widget& w = controls_[k]->widget();
        // Only anchors on both sides change a size: a label keeps the width it took for its text.
        w.resize(r.left, r.top + menuHeight_, c.anchors.left && c.anchors.right ? r.width : w.w(),
                 c.anchors.top && c.anchors.bottom ? r.height : w.h());
    }
    window_->redraw();
}

void FormWindow::moveFocus(bool forward) {
    const auto n = static_cast<int>(tabOrder_.size());
    if (n == 0) return;
    Fl_Widget* focus = Fl::focus();
    int at = -1;
    for (int k = 0; k < n; ++k)
        if (tabOrder_[k] == focus || (focus != nullptr && tabOrder_[k]->contains(focus))) at = k;
    const int start = at >= 0 ? at : (forward ? -1 : n);
    for (int step = 1; step <= n; ++step) {
        const int k = ((start + (forward ? step : -step)) % n + n) % n;
        if (takesFocusNow(tabOrder_[k])) {
            window_->rememberFocus();
            return;
        }
    }
}

bool FormWindow::focusFirst() {
    if (Fl_Widget* last = window_->lastFocus; last != nullptr && takesFocusNow(last)) return true;
    for (Fl_Widget* w : tabOrder_)
        if (takesFocusNow(w)) {
            window_->rememberFocus();
            return true;
        }
    return false;
}

void openDisplay() {
    fl_open_display();
    const char* resources = XResourceManagerString(fl_display);
    const int heightMm = DisplayHeightMM(fl_display, fl_screen);
    const double screenDpi = heightMm > 0 ? DisplayHeight(fl_display, fl_screen) * 25.4 / heightMm : 0;
    setScreenScale(scaleFor(xftDpi(resources != nullptr ? resources : ""), std::getenv("GDK_SCALE"), screenDpi));
}

void setTitleBarButtons(Fl_Window& window, bool close, bool minimize, bool maximize) {
    if (!window.shown()) return;
    // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
    long hints[5] = {
        kFunctions | kDecorations,
        kFuncMove | (close ? kFuncClose : 0) | (minimize ? kFuncMinimize : 0) | (maximize ? kFuncMaximize : 0),
        kDecorBorder | kDecorTitle | (close ? kDecorMenu : 0) | (minimize ? kDecorMinimize : 0) |
            (maximize ? kDecorMaximize : 0),
        0, 0};
    const Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    // Most window managers follow a change of these hints on a shown window;
    // openbox keeps every title-bar button whatever they say.
    XChangeProperty(fl_display, fl_xid(&window), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace toravell
