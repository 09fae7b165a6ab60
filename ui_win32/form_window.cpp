// One form's window: its class and frame, built from the Form, the whole form
// copied onto it, and its own messages. The menus, the tooltips, the keyboard,
// the pointer and the controls' notifications have files of their own.
#include "ui_win32/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "forms/application.h"
#include "platform/win32/unicode_win32.h"
#include "ui_win32/desktop.h"
#include "ui_win32/drawing.h"
#include "ui_win32/form_window_ids.h"
#include "ui_win32/lists.h"
#include "ui_win32/pictures.h"

namespace toravell {

namespace {

constexpr const wchar_t* kWindowClass = L"ToravellForm";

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

void FormWindow::run(const Handler& handler) {
    form_.app().handleEvent(handler);
    desktop_.syncAll();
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
            if (showPointer(reinterpret_cast<HWND>(wParam))) return TRUE;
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

}  // namespace toravell
