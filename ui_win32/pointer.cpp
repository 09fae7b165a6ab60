// The pointer over a form's window while the program is busy: the hourglass
// while it takes no input, the arrow with the hourglass while work goes on in
// the background.
#include "ui_win32/form_window.h"

#include "ui_win32/desktop.h"

namespace toravell {

bool FormWindow::showPointer(HWND over) {
    if (!desktop_.busy()) return false;
    // Work in the background leaves the window answering: the arrow
    // with the hourglass, and the plain arrow over a button that
    // still takes clicks (Cancel). Otherwise the hourglass alone.
    const wchar_t* shape = IDC_WAIT;
    if (desktop_.working()) {
        const Widget* w = widgetOf(over);
        const bool liveButton = w != nullptr &&
                                (w->model.kind == ControlKind::Button || w->model.kind == ControlKind::BitBtn) &&
                                IsWindowVisible(w->hwnd) && IsWindowEnabled(w->hwnd);
        shape = liveButton ? IDC_ARROW : IDC_APPSTARTING;
    }
    SetCursor(LoadCursorW(nullptr, shape));
    return true;
}

}  // namespace toravell
