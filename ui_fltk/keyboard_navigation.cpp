// Keyboard navigation: Tab and Shift+Tab along the designed tab order, the focus
// given back when the window is active again, and Ctrl with a letter for the
// form's item wherever the focus is.
#include "ui_fltk/keyboard_navigation.h"

#include <FL/Fl.H>

#include <algorithm>

#include "ui_fltk/native_window.h"

namespace toravell {

namespace {

// Flattens the form's control tree into one tab order, then walks the matching widgets to move the
// focus. FormWindow's constructor builds that order once, so visibility and activity are tested at
// each move instead, and a widget that refuses the focus is passed over.
bool takesFocusNow(Fl_Widget* w) { return w->visible_r() && w->active_r() && w->take_focus(); }

}  // namespace

void appendTabOrder(const Form& form, const Control* parent, std::vector<const Control*>& out) {
    std::vector<const Control*> level;
    for (const auto& c : form.controls)
        if (c->parent == parent) level.push_back(c.get());
    // A negative tabOrder ranks last, yet a group box with one still has its children added; equal
    // ranks keep the form's order.
    const auto rank = [](const Control* c) { return c->tabOrder < 0 ? 1 << 30 : c->tabOrder; };
    std::stable_sort(level.begin(), level.end(), [&](const Control* a, const Control* b) { return rank(a) < rank(b); });
    for (const Control* c : level) {
        if (c->kind == ControlKind::GroupBox)
            appendTabOrder(form, c, out);
        else if (c->tabOrder >= 0)
            out.push_back(c);
    }
}

bool FormWindow::formShortcut(int key) {
    // Needs a lowercase letter: 'c' looks up "Ctrl+C".
    MenuItem* item = form_.shortcut(std::string("Ctrl+") + static_cast<char>(key - 'a' + 'A'));
    if (item == nullptr) return false;
    dispatch_(item->onClick);
    return true;
}

void FormWindow::moveFocus(bool forward) {
    const auto n = static_cast<int>(tabOrder_.size());
    if (n == 0) return;
    Fl_Widget* focus = Fl::focus();
    int at = -1;
    for (int k = 0; k < n; ++k)
        if (tabOrder_[k] == focus || (focus != nullptr && tabOrder_[k]->contains(focus))) at = k;
    // With the focus outside the order, forward begins at 0 and backward at n - 1.
    const int start = at >= 0 ? at : (forward ? -1 : n);
    for (int step = 1; step <= n; ++step) {
        // The second % n wraps negatives: n = 4, start 0, one step back gives -1, then 3. Step n
        // retries the start itself.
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

}  // namespace toravell
