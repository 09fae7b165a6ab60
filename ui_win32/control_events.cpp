// What the controls report, as calls on the model: a button's or a label's
// click, an edit's new text, and a tick list's clicks, Space, context menu and
// row tips.
#include "ui_win32/form_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/unicode_win32.h"
#include "ui_win32/form_window_ids.h"
#include "ui_win32/lists.h"

namespace toravell {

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

}  // namespace toravell
