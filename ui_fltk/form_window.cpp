#include "ui_fltk/form_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/x.H>  // last: it defines None, a name forms/ uses too

#include <algorithm>

namespace toravell {

// Keeps the designed tab order (FLTK's own follows the children's order, which
// is the designed stacking order) and keeps Escape from closing the window.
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
        if (event == FL_KEYBOARD) {
            switch (Fl::event_key()) {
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

    // The first paint lays out the text first, in one pass with the final fonts.
    void draw() override {
        if (!textLaidOut_) {
            textLaidOut_ = true;
            startTextLayout();
            owner_.layoutText();
        }
        Fl_Double_Window::draw();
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

// Design positions are relative to the parent's client area; FLTK's to the window.
Placement placementOf(const Control& control, int menuHeight, int clientWidth) {
    Placement p{control.bounds.left, control.bounds.top + menuHeight, clientWidth};
    if (control.parent != nullptr) {
        const Placement parent = placementOf(*control.parent, menuHeight, clientWidth);
        p.left += parent.left;
        p.top += parent.top - menuHeight;
        p.rightLimit = parent.left + control.parent->bounds.width - 2;  // inside the group's frame
    }
    return p;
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
    const int menuHeight = form.menu.empty() ? 0 : kMenuBarHeight;
    const int width = form.clientWidth;
    const int height = form.clientHeight + menuHeight;
    window_ = std::make_unique<NativeWindow>(*this, form.left, form.top, width, height);
    window_->color(FL_WHITE);
    window_->begin();
    if (menuHeight > 0) buildMenu(width);
    for (const auto& c : form.controls)
        controls_.push_back(createControlWidget(*c, placementOf(*c, menuHeight, width), dispatch_));
    window_->end();
    window_->size_range(width, height, width, height);  // keeps its designed size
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

void FormWindow::buildMenu(int width) {
    auto* bar = new Fl_Menu_Bar(0, 0, width, kMenuBarHeight);
    bar->box(FL_FLAT_BOX);
    bar->color(FL_WHITE);
    bar->textfont(FL_HELVETICA);
    bar->textsize(12);
    std::vector<Fl_Menu_Item> items;
    addMenuItems(form_.menu, items);
    items.push_back(Fl_Menu_Item{});
    bar->copy(items.data());
}

void FormWindow::addMenuItems(std::vector<MenuItem>& source, std::vector<Fl_Menu_Item>& out) {
    for (MenuItem& m : source) {
        menuLabels_.push_back(labelText(m.caption));
        Fl_Menu_Item item{};
        item.text = menuLabels_.back().c_str();
        if (!m.items.empty()) {
            item.flags = FL_SUBMENU;
            out.push_back(item);
            addMenuItems(m.items, out);
            out.push_back(Fl_Menu_Item{});  // ends the submenu
        } else {
            menuBindings_.push_back({this, &m});
            item.callback_ = &FormWindow::onMenuChosen;
            item.user_data_ = &menuBindings_.back();
            out.push_back(item);
        }
    }
}

void FormWindow::onMenuChosen(Fl_Widget*, void* binding) {
    const auto* b = static_cast<MenuBinding*>(binding);
    b->window->dispatch_(b->item->onClick);
}

void FormWindow::closeByWindowManager() {
    // FLTK closes a window on Escape by calling this too; a form closes only as
    // its handlers say.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    dispatch_([this] { form_.Close(); });
}

void FormWindow::sync() {
    if (form_.caption != caption_) {
        caption_ = form_.caption;
        window_->copy_label(caption_.c_str());
    }
    for (auto& c : controls_) c->sync();
}

void FormWindow::layoutText() {
    for (auto& c : controls_) c->layoutText();
}

void FormWindow::show(Stacking stacking) {
    window_->stacking(stacking);
    window_->show();
    const BorderIcons& icons = form_.borderIcons;
    // No maximize box: the window keeps its designed size.
    setTitleBarButtons(*window_, icons.systemMenu, icons.systemMenu && icons.minimize, false);
}

void FormWindow::hide() { window_->hide(); }

bool FormWindow::shown() const { return window_->shown() != 0; }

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

void openDisplay() { fl_open_display(); }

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
