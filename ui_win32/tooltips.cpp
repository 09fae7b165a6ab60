// The form's tooltips: a control's hint as its tip, made only once the window is
// up, and the tool over a tick list whose tip is the row name the list cuts.
#include "ui_win32/form_window.h"

#include <commctrl.h>

#include "platform/win32/unicode_win32.h"

namespace toravell {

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

}  // namespace toravell
