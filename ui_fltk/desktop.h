// The Linux desktop: FLTK 1.3 windows for the forms of forms/, linked statically.
//
// Implements:
//  [x] every form as a fixed-size Fl_Double_Window built from its design: caption,
//      place, client size below an in-window menu bar, white background, fonts
//      (a missing face falls back to DejaVu Sans Condensed at a matching size)
//  [x] group box, label, edit, button, picture button, tick box, list box, tick
//      list (mouse, Tab, arrows, Space), rich text, menu bar; tooltips; tab order
//  [x] the whole form synced after every handler and before every modal box;
//      list items re-sent only when they changed, never into a hidden list
//  [x] main loop, modal forms (transient, the others blocked), window manager's
//      close through the form; Escape closes no form
//  [x] message box (centred, own window, error icon), folder browser
//      (Fl_Native_File_Chooser), busy cursor, window icon, title-bar buttons
//      from the border icons (_MOTIF_WM_HINTS; openbox shows its own regardless)
//  [x] fonts opened at a window's first paint, not before its first showing
// Does not implement:
//  [ ] clicks on labels, edits, group boxes and rich text (no design binds them)
//  [ ] bounds changed after the window is built; menu captions changed later
//  [ ] maximise: the windows keep their designed size
//  [ ] more than one screen: boxes centre on the screen under the mouse
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/desktop.h"

namespace toravell {

class FormWindow;

class FltkDesktop final : public Desktop {
public:
    FltkDesktop();
    ~FltkDesktop() override;

    void realize(Form& form) override;
    void runLoop(Application& app) override;
    void runModal(Form& form) override;
    void messageBox(const MessageBoxArgs& args) override;  // boxes.cpp
    std::optional<std::string> browseForFolder(const FolderBrowserArgs& args) override;  // boxes.cpp
    void setBusy(bool busy) override;

private:
    // Opens the display and sets the program-wide look, once.
    static void startToolkit();
    // Runs one handler for a native event, then syncs every window.
    void dispatch(Application& app, const Handler& handler);
    // Copies every form onto its window, and shows or hides modeless windows as
    // their forms say.
    void syncAll();
    FormWindow* windowOf(const Form& form) const;

    std::vector<std::unique_ptr<FormWindow>> windows_;
};

}  // namespace toravell
