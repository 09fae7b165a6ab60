// The Win32 desktop: native windows for the forms of forms/, the message loops
// and the standard boxes. Native types (HWND, HFONT ...) never leave this folder.
//
// Implements:
//  [x] every form as a top-level window built from its Form: caption, place
//      (scaled, or centred over the main form's window on its monitor), client
//      area below the menu bar, border icons, white background, font, icon; a
//      sizeable form has a sizing border and grows (maximised too, never below
//      its designed size) with its controls on their anchors, the others keep
//      their size; non-main forms are owned by the main form's window
//  [x] every control kind: group box, label (sized to its text), edit, push button
//      and tick box (owner-drawn: the caption in the control's font, squeezed to
//      fit when the face that stands in is wider), picture button (owner-drawn,
//      white drawn transparent, clipped), list box and tick list (owner-data
//      lists drawn from the model, copied by revision; a tick by mouse on the tick
//      box or by Space), rich text (Msftedit, else Riched20)
//  [x] the main menu, its bar's captions with automatic mnemonics (Alt+C; F10);
//      tooltips for controls with a hint; the tab order (Tab, Shift+Tab and the
//      arrow keys walk it; hidden and disabled controls skipped)
//  [x] positions, sizes and fonts scaled from 96 dots per inch to the system's
//  [x] a caption too wide for its control in the face the system substituted is
//      squeezed (owner-drawn kinds) or drawn in the face narrowed (group box);
//      the rich text's font is made smaller until its lines fit
//  [x] a tick list's marked rows greyed (their tick boxes as usable), a row's text
//      cut at the list's edge shown whole in a tooltip; a control's context
//      menu (right click, Menu key, Shift+F10); the form's Ctrl+letter
//      shortcuts wherever the focus is (but in text the user can edit)
//  [x] a picture button's name as its window text, which the accessibility
//      layer reads; never drawn
//  [x] a read-only edit marked showEnd shows the end of a text too wide for it,
//      "..." before it; an edit's tooltip also while it is disabled
//  [x] modeless and modal showing; the close box runs Form::Close; Escape clicks
//      the form's cancel button; a form's focus request; the loop takes the
//      windows with it however it ends
//  [x] message box, information box and error box (task-modal, centred), folder
//      browser (W functions, UTF-8 paths; opening at the start folder, with its
//      New Folder button; owned by the window it opens from, every window left
//      as it was), busy cursor
//  [x] events served while work runs in the background: the progress copied
//      every 50 ms, the pointer the arrow with the hourglass (the plain arrow
//      over a button that takes clicks), the main window's first shown progress
//      bar mirrored on its taskbar button (ITaskbarList3, where the system has it)
// Does not implement:
//  [ ] per-monitor dots per inch: the manifest asks for the system's, read once
//  [ ] lines kept whole in a box: the system's message box wraps them (only
//      the Linux scheduling help asks for it)
//  [ ] an accessible name of its own for the folder field: the system names an
//      edit after a label beside it, and the design gives it none
//  [ ] hot tracking on the owner-drawn buttons and tick box: they show normal,
//      pressed, focused, disabled
//  [ ] a tick box's state for other programs (BM_GETCHECK): it is owner-drawn
//  [ ] reading the rich text back: nothing in the program reads it
//  [ ] a disabled group box's children keep their own look: they are greyed, since
//      they live on the form's window and are disabled themselves
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/desktop.h"
#include "forms/form.h"

namespace toravell {

class FormWindow;

class Win32Desktop final : public Desktop {
public:
    Win32Desktop();
    ~Win32Desktop() override;

    void realize(Form& form) override;
    void runLoop(Application& app) override;
    void runModal(Form& form) override;
    void messageBox(const MessageBoxArgs& args) override;
    std::optional<std::string> browseForFolder(const FolderBrowserArgs& args) override;
    void setBusy(bool busy) override;
    void serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) override;

    // Copies every realized form onto its window; runs after every handler.
    void syncAll();
    bool busy() const { return busy_; }
    // Serving events while work runs in the background.
    bool working() const { return working_; }
    // The window of the application's main form; null before it is realized.
    HWND mainWindow() const;

private:
    // One message through Tab handling, the dialog manager and the window procedure.
    void dispatch(MSG& msg);
    FormWindow& build(Form& form);
    void buildShownForms();
    FormWindow* windowOf(const Form& form) const;
    FormWindow* windowOf(HWND hwnd) const;
    // Disables every form window but `except`; returns those it disabled.
    std::vector<HWND> disableOthers(HWND except) const;

    std::vector<std::unique_ptr<FormWindow>> windows_;
    std::vector<Form*> unbuilt_;  // realized, not yet shown
    bool busy_ = false;
    bool working_ = false;
};

// boxes.cpp: the system's boxes, each modal to the whole program.
void showMessageBox(const MessageBoxArgs& args);
std::optional<std::string> showFolderBrowser(const FolderBrowserArgs& args, HWND owner);

}  // namespace toravell
