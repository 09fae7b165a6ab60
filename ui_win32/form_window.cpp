#include "ui_win32/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "forms/application.h"
#include "forms/mnemonics.h"
#include "platform/win32/unicode_win32.h"
#include "ui_win32/desktop.h"
#include "ui_win32/drawing.h"
#include "ui_win32/lists.h"
#include "ui_win32/pictures.h"

namespace toravell {

namespace {

constexpr const wchar_t* kWindowClass = L"ToravellForm";
constexpr int kFirstControlId = 100;  // above IDOK and IDCANCEL, which the dialog manager sends
constexpr UINT kFirstMenuId = 1000;
// A click on a tick list, posted so its handler runs once the list has let go of the mouse.
constexpr UINT kTickListClicked = WM_APP + 1;
// Fires once the window is up: a timer comes after the window's first paint.
constexpr UINT_PTR kTooltipTimer = 1;

void registerWindowClass(WNDPROC proc) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.hIcon = applicationIcon(GetSystemMetrics(SM_CXICON));
    wc.hIconSm = applicationIcon(GetSystemMetrics(SM_CXSMICON));
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    registered = true;
}

DWORD frameStyle(const BorderIcons& icons, bool sizeable) {
    // A single fixed border keeps the designed size; a sizing border lets the
    // user grow it. No WS_CLIPCHILDREN: a group box paints no inside, the
    // form's white shows there.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | (sizeable ? WS_THICKFRAME : 0);
    if (icons.systemMenu) {
        style |= WS_SYSMENU;
        if (icons.minimize) style |= WS_MINIMIZEBOX;
        if (icons.maximize) style |= WS_MAXIMIZEBOX;
    }
    return style;
}

std::vector<int> tabKey(const Control& c) {
    std::vector<int> key;
    for (const Control* p = &c; p != nullptr; p = p->parent) key.insert(key.begin(), p->tabOrder);
    return key;
}

bool isArrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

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
    const std::vector<std::size_t> mnemonics = automaticMnemonics(captions);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < captions.size(); ++k) {
        const std::size_t at = mnemonics[k];
        texts.push_back(at == kNoMnemonic ? menuText(captions[k])
                                          : menuText(captions[k].substr(0, at)) + '&' + menuText(captions[k].substr(at)));
    }
    return texts;
}

bool isList(const Control& c) { return c.kind == ControlKind::ListBox || c.kind == ControlKind::CheckListBox; }

}  // namespace

FormWindow::FormWindow(Form& form, Win32Desktop& desktop, HWND owner, const Metrics& m)
    : form_(form), desktop_(desktop), metrics_(m) {
    registerWindowClass(&FormWindow::windowProc);

    if (!form.menu.empty()) {
        menu_ = CreateMenu();
        buildMenu(menu_, form.menu);
    }
    const DWORD style = frameStyle(form.borderIcons, form.sizeable);
    RECT frame{0, 0, m.px(form.clientWidth), m.px(form.clientHeight)};
    AdjustWindowRectEx(&frame, style, menu_ != nullptr, 0);
    outerSize_ = {frame.right - frame.left, frame.bottom - frame.top};
    caption_ = form.caption;
    taskbarButton_ = owner == nullptr;
    hwnd_ = CreateWindowExW(0, kWindowClass, wideText(caption_).c_str(), style, m.px(form.left), m.px(form.top),
                            outerSize_.cx, outerSize_.cy, owner, menu_, GetModuleHandleW(nullptr), this);
    // No icons of the window's own: the title bar, the task bar and Alt+Tab fall
    // back on the class's, and setting them again costs the start-up a second
    // conversion of each for the window manager.
    if (hwnd_ == nullptr) return;

    // A menu bar that wraps, or a frame drawn otherwise than the system measured,
    // changes the client area: correct the outer size until the client area is
    // the designed one.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int dx = m.px(form.clientWidth) - (client.right - client.left);
    const int dy = m.px(form.clientHeight) - (client.bottom - client.top);
    if (dx != 0 || dy != 0) {
        outerSize_.cx += dx;
        outerSize_.cy += dy;
        SetWindowPos(hwnd_, nullptr, 0, 0, outerSize_.cx, outerSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    for (std::size_t k = 0; k < form.controls.size(); ++k) {
        auto w = std::make_unique<Widget>(*form.controls[k]);
        w->id = kFirstControlId + static_cast<int>(k);
        createWidget(*w, hwnd_, m);
        if (isList(w->model) && w->hwnd != nullptr)
            SetWindowSubclass(w->hwnd, &FormWindow::listProc, static_cast<UINT_PTR>(w->id),
                              reinterpret_cast<DWORD_PTR>(this));
        widgets_.push_back(std::move(w));
    }
    hints_.resize(widgets_.size());
}

FormWindow::~FormWindow() {
    if (hwnd_ == nullptr) return;
    // The form may be gone by now: nothing of the model is touched while the
    // window goes away.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    for (const auto& w : widgets_)
        if (isList(w->model) && w->hwnd != nullptr)
            RemoveWindowSubclass(w->hwnd, &FormWindow::listProc, static_cast<UINT_PTR>(w->id));
    DestroyWindow(hwnd_);
}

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
            AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), wideText(text).c_str());
        } else {
            const UINT id = kFirstMenuId + static_cast<UINT>(menuEntries_.size());
            AppendMenuW(menu, MF_STRING, id, wideText(text).c_str());
        }
        menuEntries_.push_back({&item, menu, position, text});
    }
}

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
            EnableMenuItem(e.menu, e.position, MF_BYPOSITION | (e.item->enabled ? MF_ENABLED : MF_GRAYED));
            e.enabled = e.item->enabled;
            changed = true;
        }
        if (texts[k] == e.text || e.item->caption == "-") continue;
        std::wstring wide = wideText(texts[k]);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = wide.data();
        SetMenuItemInfoW(e.menu, e.position, TRUE, &info);
        e.text = texts[k];
        changed = true;
    }
    if (changed) DrawMenuBar(hwnd_);
}

void FormWindow::makeTooltip() {
    if (tooltip_ != nullptr) return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // Long texts (a map's whole name) on one line, as wide as they are.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 32767);
}

void FormWindow::addRowTips(Widget& w) {
    makeTooltip();
    // One tool over the whole list; its text, asked for when it shows, is the
    // name under the mouse when the list cuts it, else none.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.hwnd = w.hwnd;
    tool.uId = 1;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    GetClientRect(w.hwnd, &tool.rect);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::syncTooltips() {
    for (std::size_t k = 0; k < widgets_.size(); ++k) {
        const Widget& w = *widgets_[k];
        const std::string& hint = w.model.hint;
        if (hint == hints_[k] || w.hwnd == nullptr) continue;
        makeTooltip();
        std::wstring wideHint = wideText(hint);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(w.hwnd);
        tool.lpszText = wideHint.data();
        if (w.model.kind == ControlKind::Edit) {
            // A disabled control takes no mouse: the form's window gets it over
            // the edit's place, and shows the tip there (the folder field's whole path).
            tool.uFlags = TTF_SUBCLASS;
            tool.uId = static_cast<UINT_PTR>(w.id);
            tool.rect = placeOnForm(w.model, metrics_, grown_);
        }
        // A control without a hint has no tool at all, so no empty tip ever shows.
        if (!hints_[k].empty()) SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        if (!hint.empty()) SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        hints_[k] = hint;
    }
}

void FormWindow::sync() {
    if (hwnd_ == nullptr) return;
    if (form_.caption != caption_) {
        SetWindowTextW(hwnd_, wideText(form_.caption).c_str());
        caption_ = form_.caption;
    }
    syncMenu();
    for (const auto& w : widgets_) syncWidget(*w, metrics_, grown_);
    const bool shown = IsWindowVisible(hwnd_) != FALSE;
    if (form_.visible && !shown && form_.position == FormPosition::MainFormCenter) centreOverMainWindow();
    if (form_.visible != shown) ShowWindow(hwnd_, form_.visible ? SW_SHOW : SW_HIDE);
    if (taskbarButton_) syncTaskbar();
    // Tips matter only under the pointer: made once the window is up and painted,
    // not before.
    if (form_.visible && tipsReady_) {
        syncTooltips();
    } else if (form_.visible && !tipsTimer_) {
        SetTimer(hwnd_, kTooltipTimer, 0, nullptr);
        tipsTimer_ = true;
    }
    if (form_.focusRevision != focusRevision_) {
        focusRevision_ = form_.focusRevision;
        for (const auto& w : widgets_) {
            if (&w->model != form_.focusRequest || !canFocus(*w)) continue;
            lastFocus_ = w->hwnd;  // also where activation brings the focus back
            if (GetActiveWindow() == hwnd_) focus(w.get());
        }
    }
    repairFocus();
}

void FormWindow::syncTaskbar() {
    const ProgressBar* bar = nullptr;
    for (const auto& c : form_.controls) {
        if (c->kind == ControlKind::ProgressBar && c->showing()) {
            bar = static_cast<const ProgressBar*>(c.get());
            break;
        }
    }
    taskbar_.show(hwnd_, bar != nullptr, bar != nullptr ? bar->position : 0, bar != nullptr ? bar->maximum : 0);
}

Widget* FormWindow::widgetOf(int id) const {
    const int k = id - kFirstControlId;
    if (k < 0 || k >= static_cast<int>(widgets_.size())) return nullptr;
    return widgets_[static_cast<std::size_t>(k)].get();
}

Widget* FormWindow::widgetOf(HWND hwnd) const {
    for (const auto& w : widgets_)
        if (w->hwnd != nullptr && (w->hwnd == hwnd || IsChild(w->hwnd, hwnd))) return w.get();
    return nullptr;
}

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

void FormWindow::centreOverMainWindow() {
    HWND main = desktop_.mainWindow();
    if (main == nullptr || main == hwnd_ || !IsWindowVisible(main)) return;
    RECT over{}, own{};
    GetWindowRect(main, &over);
    GetWindowRect(hwnd_, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int x = std::clamp<int>((over.left + over.right - width) / 2, work.left,
                                  std::max<int>(work.left, work.right - width));
    const int y = std::clamp<int>((over.top + over.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void FormWindow::run(const Handler& handler) {
    form_.app().handleEvent(handler);
    desktop_.syncAll();
}

void FormWindow::command(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (lParam == 0 && id == IDCANCEL) {
        // Escape, from the dialog manager: it clicks the form's cancel button.
        if (const Control* cancel = form_.cancelControl()) run(cancel->onClick);
        return;
    }
    if (lParam == 0 && id == IDOK) {
        // Enter, from the dialog manager: it presses the focused push button.
        Widget* w = widgetOf(GetFocus());
        if (w != nullptr && (w->model.kind == ControlKind::Button || w->model.kind == ControlKind::BitBtn))
            SendMessageW(w->hwnd, BM_CLICK, 0, 0);
        return;
    }
    if (lParam == 0 && code == 0 && static_cast<UINT>(id) >= kFirstMenuId) {
        const std::size_t k = static_cast<UINT>(id) - kFirstMenuId;
        if (k < menuEntries_.size()) run(menuEntries_[k].item->onClick);
        return;
    }
    Widget* w = widgetOf(id);
    if (w == nullptr) return;
    Control& c = w->model;
    switch (c.kind) {
        case ControlKind::Button:
        case ControlKind::BitBtn:
            if (code == BN_CLICKED) run(c.onClick);
            break;
        case ControlKind::CheckBox:
            // An owner-drawn button reports the second click of a double click apart.
            if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
                auto& box = static_cast<CheckBox&>(c);
                box.checked = !box.checked;
                run(c.onClick);
            }
            break;
        case ControlKind::Label:
            if (code == STN_CLICKED) run(c.onClick);
            break;
        case ControlKind::ListBox:
            if (code == LBN_SELCHANGE) run(c.onClick);
            break;
        case ControlKind::Edit:
            // A read-only edit shows what the program set, maybe cut to fit: nothing to read back.
            if (code == EN_CHANGE && !static_cast<Edit&>(c).readOnly) {
                // What the user typed is the edit's text from now on.
                const int length = GetWindowTextLengthW(w->hwnd);
                std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
                wide.resize(static_cast<std::size_t>(GetWindowTextW(w->hwnd, wide.data(), length + 1)));
                // Compared in UTF-16: text the program set in another code page keeps its bytes.
                if (wide != wideText(w->text)) {
                    w->text = utf8Text(wide);
                    static_cast<Edit&>(c).text = w->text;
                }
            }
            break;
        case ControlKind::GroupBox:
        case ControlKind::CheckListBox:  // its clicks come through listProc
        case ControlKind::RichEdit:
        case ControlKind::ProgressBar:
            break;
    }
}

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<FormWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            command(wParam, lParam);
            return 0;
        case kTickListClicked:
            if (Widget* w = widgetOf(static_cast<int>(wParam)); w != nullptr && w->model.kind == ControlKind::CheckListBox)
                run(w->model.onClick);
            return 0;
        case WM_DRAWITEM: {
            const auto& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            Widget* w = widgetOf(static_cast<int>(d.CtlID));
            if (w == nullptr) break;
            switch (w->model.kind) {
                case ControlKind::Button: drawButton(*w, d, metrics_); break;
                case ControlKind::BitBtn: drawPictureButton(*w, d, metrics_); break;
                case ControlKind::CheckBox: drawTickBox(*w, d, metrics_); break;
                case ControlKind::ListBox:
                case ControlKind::CheckListBox: drawListItem(*w, d, metrics_); break;
                default: break;
            }
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX: {
            // Everything sits on the form's white.
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, RGB(255, 255, 255));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        case WM_SYSCOMMAND:
            // Alt, F10 or a click on the bar enter the menu's own loop even when
            // every menu is greyed: there it would hold the Escape meant for Cancel.
            if (const UINT command = static_cast<UINT>(wParam & 0xFFF0);
                (command == SC_KEYMENU || command == SC_MOUSEMENU) && menu_ != nullptr &&
                std::none_of(form_.menu.begin(), form_.menu.end(), [](const MenuItem& m) { return m.enabled; }))
                return 0;
            break;
        case WM_CLOSE:
            // The title bar's close box: the form decides what closing means.
            run([this] { form_.Close(); });
            return 0;
        case WM_GETMINMAXINFO: {
            if (outerSize_.cx == 0) break;
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            if (form_.sizeable) {
                // Never smaller than it opens; as large as the user likes.
                info->ptMinTrackSize = {outerSize_.cx, outerSize_.cy};
                return 0;
            }
            // Not resizable, and maximising must not grow the window either.
            RECT r{};
            GetWindowRect(hwnd_, &r);
            info->ptMaxSize = {outerSize_.cx, outerSize_.cy};
            info->ptMaxPosition = {r.left, r.top};
            info->ptMinTrackSize = info->ptMaxSize;
            info->ptMaxTrackSize = info->ptMaxSize;
            return 0;
        }
        case WM_SIZE: {
            if (wParam == SIZE_MINIMIZED || widgets_.empty()) break;
            // Every control where its anchors keep it, the form drawn anew
            // (a group box paints only its frame).
            grown_ = {std::max(0, static_cast<int>(LOWORD(lParam)) - metrics_.px(form_.clientWidth)),
                      std::max(0, static_cast<int>(HIWORD(lParam)) - metrics_.px(form_.clientHeight))};
            for (const auto& w : widgets_) syncWidget(*w, metrics_, grown_);
            InvalidateRect(hwnd_, nullptr, TRUE);
            return 0;
        }
        case WM_TIMER:
            if (wParam != kTooltipTimer) break;
            KillTimer(hwnd_, kTooltipTimer);
            tipsReady_ = true;
            syncTooltips();
            return 0;
        case WM_SETCURSOR:
            if (desktop_.busy()) {
                // Work in the background leaves the window answering: the arrow
                // with the hourglass, and the plain arrow over a button that
                // still takes clicks (Cancel). Otherwise the hourglass alone.
                const wchar_t* shape = IDC_WAIT;
                if (desktop_.working()) {
                    const Widget* w = widgetOf(reinterpret_cast<HWND>(wParam));
                    const bool liveButton =
                        w != nullptr &&
                        (w->model.kind == ControlKind::Button || w->model.kind == ControlKind::BitBtn) &&
                        IsWindowVisible(w->hwnd) && IsWindowEnabled(w->hwnd);
                    shape = liveButton ? IDC_ARROW : IDC_APPSTARTING;
                }
                SetCursor(LoadCursorW(nullptr, shape));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focused = GetFocus();
                if (focused != nullptr && IsChild(hwnd_, focused)) lastFocus_ = focused;
            } else if (HIWORD(wParam) == 0) {  // not minimised
                Widget* w = widgetOf(lastFocus_);
                if (w == nullptr || !canFocus(*w)) {
                    const std::vector<Widget*> chain = tabChain();
                    w = chain.empty() ? nullptr : chain.front();
                }
                focus(w);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data) {
    auto* self = reinterpret_cast<FormWindow*>(data);
    Widget* w = self->widgetOf(static_cast<int>(id));
    if (w == nullptr) return DefSubclassProc(hwnd, message, wParam, lParam);
    LRESULT answer = 0;
    if (answerFromModel(*w, message, wParam, lParam, answer)) return answer;
    if (w->model.kind != ControlKind::CheckListBox) return DefSubclassProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            userTick(*w, tickBoxAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, self->metrics_));
            self->pressedList_ = static_cast<int>(id);
            return result;
        }
        case WM_LBUTTONUP: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            if (self->pressedList_ == static_cast<int>(id)) {
                self->pressedList_ = 0;
                PostMessageW(self->hwnd_, kTickListClicked, id, 0);
            }
            return result;
        }
        case WM_CONTEXTMENU:
            self->showContextMenu(*w, lParam);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_APPS) return 0;  // its key-up opens the menu, through WM_CONTEXTMENU
            break;
        case WM_MOUSEMOVE: {
            // Made when the mouse first comes: a list used by keyboard alone never needs it.
            if (std::find(self->rowTipLists_.begin(), self->rowTipLists_.end(), hwnd) == self->rowTipLists_.end()) {
                self->rowTipLists_.push_back(hwnd);
                self->addRowTips(*w);
            }
            const int row = rowAt(hwnd, GET_Y_LPARAM(lParam));
            if (row != self->tipRow_ && self->tooltip_ != nullptr) {
                // Another row: the tip is asked for anew.
                self->tipRow_ = row;
                SendMessageW(self->tooltip_, TTM_POP, 0, 0);
                TTTOOLINFOW tool{};
                tool.cbSize = sizeof tool;
                tool.hwnd = hwnd;
                tool.uId = 1;
                GetClientRect(hwnd, &tool.rect);
                SendMessageW(self->tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
                SendMessageW(self->tooltip_, TTM_UPDATE, 0, 0);
            }
            break;
        }
        case WM_NOTIFY: {
            auto* head = reinterpret_cast<NMHDR*>(lParam);
            if (head->hwndFrom != self->tooltip_) break;
            // Its tool was added in UTF-16, so the tooltip asks in UTF-16.
            if (head->code == TTN_GETDISPINFOW) {
                DWORD at = GetMessagePos();
                POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
                ScreenToClient(hwnd, &p);
                self->tipText_ = wideText(rowTipText(*w, hwnd, rowAt(hwnd, p.y), self->metrics_));
                reinterpret_cast<NMTTDISPINFOW*>(lParam)->lpszText = self->tipText_.data();
                return 0;
            }
            break;
        }
        case WM_CHAR:
            if (wParam < 0x20 && wParam != ' ' && GetKeyState(VK_CONTROL) < 0) return 0;  // Ctrl+letter: no search
            if (wParam == ' ') {
                userTick(*w, static_cast<int>(SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0)));
                PostMessageW(self->hwnd_, kTickListClicked, id, 0);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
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
        AppendMenuW(popup, MF_STRING, k + 1, wideText(text).c_str());
    }
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, hwnd_, nullptr));
    DestroyMenu(popup);
    if (chosen >= 1 && chosen <= items.size()) run(items[chosen - 1].onClick);
}

}  // namespace toravell
