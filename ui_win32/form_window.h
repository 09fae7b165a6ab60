// One form's native window: built from the Form (its fields and its controls),
// the sync of the whole form onto it, and native events turned into one call on
// the model each. It knows control kinds, never a form's or a control's name.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "ui_win32/taskbar.h"
#include "ui_win32/widgets.h"

namespace toravell {

class Win32Desktop;

class FormWindow {
public:
    // Builds the window, hidden; `owner` is the main form's window for the others.
    FormWindow(Form& form, Win32Desktop& desktop, HWND owner, const Metrics& m);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form& form() const { return form_; }
    HWND hwnd() const { return hwnd_; }

    // Copies the whole form onto the window: caption, menu captions, every
    // control, tooltips, and whether the window is shown.
    void sync();
    // Tab, Shift+Tab and the arrow keys (where the control does not use them)
    // move the focus along the tab order, and Ctrl with a letter chooses the
    // form's item for them wherever the focus is; true when the key was used so.
    bool navigate(const MSG& msg);

private:
    struct MenuEntry {
        MenuItem* item;
        HMENU menu;  // the menu holding it
        UINT position;
        std::string text;  // the native text, as last set
        bool enabled = true;  // as last set
    };

    // The first shown progress bar onto the taskbar button, or none.
    void syncTaskbar();
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Both list kinds: answers about items from the model, and a tick list's ticks.
    static LRESULT CALLBACK listProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void command(WPARAM wParam, LPARAM lParam);

    // Runs one handler through the application, then syncs every form.
    void run(const Handler& handler);
    void buildMenu(HMENU menu, std::vector<MenuItem>& items);
    // The native text of each menu entry, from the model's captions.
    std::vector<std::string> menuTexts() const;
    void syncMenu();
    void syncTooltips();
    void makeTooltip();
    // A tick list's tooltip: a name the list cuts, whole.
    void addRowTips(Widget& w);
    // The control's context menu at a point of the screen (-1: from the keyboard).
    void showContextMenu(Widget& w, LPARAM at);
    Widget* widgetOf(int id) const;
    Widget* widgetOf(HWND hwnd) const;
    // The controls that can take the focus now, in tab order: a group box's
    // children at the group box's place.
    std::vector<Widget*> tabChain() const;
    void focus(Widget* w);
    // Gives the focus a new home when its control was hidden or disabled.
    void repairFocus();
    // Ctrl and a letter: the form's item for them; true when there is one.
    bool formShortcut(const MSG& msg);
    // Centred over the main form's window, on the screen that one is on.
    void centreOverMainWindow();
    // While the program is busy, the pointer over the control `over` (WM_SETCURSOR);
    // false when it is not, and the class's arrow shows.
    bool showPointer(HWND over);

    Form& form_;
    Win32Desktop& desktop_;
    Metrics metrics_;
    HWND hwnd_ = nullptr;
    // A window of its own on the taskbar (no owner) shows the form's first
    // shown progress bar on its button too.
    bool taskbarButton_ = false;
    TaskbarProgress taskbar_;
    HMENU menu_ = nullptr;
    HWND tooltip_ = nullptr;
    bool tipsTimer_ = false;  // the tooltips' timer is set
    bool tipsReady_ = false;  // the window is up: tooltips follow the hints
    SIZE outerSize_{};  // the size it opens at: the least it keeps
    SIZE grown_{};      // the client area beyond its designed size
    std::vector<std::unique_ptr<Widget>> widgets_;
    std::vector<std::string> hints_;  // per widget, as last copied
    std::vector<MenuEntry> menuEntries_;
    std::string caption_;
    HWND lastFocus_ = nullptr;
    int pressedList_ = 0;  // the tick list the left button went down on
    std::uint64_t focusRevision_ = 0;
    std::vector<HWND> rowTipLists_;  // the lists with their row tips made
    int tipRow_ = -1;        // the row under the mouse, whose tip shows
    std::wstring tipText_;   // what the tooltip points to
};

}  // namespace toravell
