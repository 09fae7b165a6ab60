// Keyboard navigation: Tab, Shift+Tab and the arrows along the designed tab
// order, the focus moved on from a control hidden or disabled, and Ctrl with a
// letter for the form's item wherever the focus is.
#include "ui_win32/form_window.h"

#include <algorithm>
#include <cstddef>

namespace toravell {

namespace {

std::vector<int> tabKey(const Control& c) {
    std::vector<int> key;
    for (const Control* p = &c; p != nullptr; p = p->parent) key.insert(key.begin(), p->tabOrder);
    return key;
}

bool isArrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

std::vector<Widget*> FormWindow::tabChain() const {
    std::vector<Widget*> chain;
    for (const auto& w : widgets_)
        if (canFocus(*w)) chain.push_back(w.get());
    std::stable_sort(chain.begin(), chain.end(),
                     [](const Widget* a, const Widget* b) { return tabKey(a->model) < tabKey(b->model); });
    return chain;
}

void FormWindow::focus(Widget* w) {
    if (w == nullptr) {
        SetFocus(hwnd_);
        return;
    }
    SetFocus(w->hwnd);
    // Entering an edit box by keyboard selects its text, as in a dialog.
    if (w->model.kind == ControlKind::Edit) SendMessageW(w->hwnd, EM_SETSEL, 0, -1);
}

bool FormWindow::formShortcut(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam < 'A' || msg.wParam > 'Z') return false;
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) return false;
    // Text the user can edit keeps Ctrl and its letters (select all, copy ...).
    if (const Widget* w = widgetOf(GetFocus())) {
        const ControlKind kind = w->model.kind;
        const bool editable = (kind == ControlKind::Edit && !static_cast<const Edit&>(w->model).readOnly) ||
                              (kind == ControlKind::RichEdit && !static_cast<const RichEdit&>(w->model).readOnly);
        if (editable) return false;
    }
    MenuItem* item = form_.shortcut(std::string("Ctrl+") + static_cast<char>(msg.wParam));
    if (item == nullptr) return false;
    run(item->onClick);
    return true;
}

bool FormWindow::navigate(const MSG& msg) {
    if (formShortcut(msg)) return true;
    if (msg.message != WM_KEYDOWN) return false;
    const bool tab = msg.wParam == VK_TAB;
    if (!tab && !isArrow(msg.wParam)) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    HWND focused = GetFocus();
    Widget* current = widgetOf(focused);
    if (!tab) {
        // Lists, edit boxes and the rich text use the arrows themselves.
        if (current == nullptr) return false;
        const LRESULT code = SendMessageW(focused, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
        if ((code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) != 0) return false;
    }
    const bool forward = tab ? GetKeyState(VK_SHIFT) >= 0 : (msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
    const std::vector<Widget*> chain = tabChain();
    if (chain.empty()) return tab;
    const auto at = std::find(chain.begin(), chain.end(), current);
    const auto n = static_cast<std::ptrdiff_t>(chain.size());
    std::ptrdiff_t next = 0;
    if (at == chain.end()) {
        next = forward ? 0 : n - 1;
    } else {
        next = ((at - chain.begin()) + (forward ? 1 : n - 1)) % n;
    }
    // The keyboard is in use: show focus rectangles from now on.
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    focus(chain[static_cast<std::size_t>(next)]);
    return true;
}

void FormWindow::repairFocus() {
    HWND focused = GetFocus();
    if (focused == nullptr || GetAncestor(focused, GA_ROOT) != hwnd_) return;
    Widget* current = widgetOf(focused);
    if (current == nullptr || canFocus(*current)) return;
    const std::vector<Widget*> chain = tabChain();
    Widget* next = nullptr;
    for (Widget* w : chain)
        if (tabKey(w->model) > tabKey(current->model)) {
            next = w;
            break;
        }
    if (next == nullptr && !chain.empty()) next = chain.front();
    focus(next);
}

}  // namespace toravell
