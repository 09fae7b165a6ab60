// The Linux desktop: FLTK 1.3 windows for the forms of forms/, linked statically.
//
// Implements:
//  [x] every form as an Fl_Double_Window built from its design: caption, place
//      (scaled, or centred over the main window), client size below an
//      in-window menu bar, white background, fonts (a missing face falls back
//      to DejaVu Sans Condensed at a matching size); a sizeable form grows
//      (never below its designed size) with its controls on their anchors,
//      the others keep their size
//  [x] geometry, fonts and pictures scaled from 96 dots per inch by the screen's
//      scale (Xft.dpi, else GDK_SCALE, else the screen's dots per inch, in
//      quarter steps); pictures resampled smoothly, their white see-through
//  [x] group box, label, edit, button and picture button (Space and Enter press
//      the focused one), tick box, rich text (its font made smaller until every
//      line fits), menu bar; tooltips; tab order
//  [x] list and tick list drawn from the model (owner-data): only the rows shown
//      are read; mouse, Tab, arrows, Page Up/Down, Home, End, Space, wheel,
//      scroll bar, focus rectangle, disabled look
//  [x] the whole form synced after every handler and before every modal box;
//      lists compare the model's revisions and redraw, never copying an item
//  [x] a later sibling lying on a widget that redraws alone is drawn again over
//      it, as the design's creation order stacks them
//  [x] the menu by keyboard: F10 and Alt alone open the first menu, Alt with a
//      caption's automatic mnemonic (its first letter not yet taken) opens that
//      menu at its first item; the mnemonics show underlined while Alt is used
//  [x] a tick list's marked rows greyed (their tick boxes as usable); a row's
//      text cut at the list's edge shown whole in a tooltip; a control's
//      context menu (right click, Menu key, Shift+F10); the form's Ctrl+letter
//      shortcuts wherever the focus is
//  [x] a read-only edit marked showEnd shows the end of a text too wide for it
//  [x] a picture button's name as its label (never drawn) and its tooltip
//  [x] main loop, modal forms (transient, the others blocked), window manager's
//      close through the form; Escape clicks the form's cancel button and
//      closes no form otherwise; a form's focus request
//  [x] message box, information box and error box (centred, own window, icon, text that can
//      be selected and copied, lines kept whole where asked), folder browser (Fl_Native_File_Chooser, opening
//      at the given folder or the home folder), busy cursor, window icon,
//      title-bar buttons from the border icons (_MOTIF_WM_HINTS; openbox shows
//      its own regardless)
//  [x] events served while work runs in the background: the progress copied
//      every 50 ms, the pointer the arrow with a watch (the theme's
//      left_ptr_watch, else the watch) but the plain arrow over a button that
//      takes clicks
//  [x] fonts opened at a window's first paint, not before its first showing
// Does not implement:
//  [ ] clicks on labels, edits, group boxes and rich text (no design binds them)
//  [ ] bounds changed after the window is built; menu captions changed later
//  [ ] an accessibility bridge: FLTK 1.3 has none, so names reach no screen reader
//  [ ] a scale that changes while the program runs, or one per screen
//  [ ] more than one screen: boxes centre on the screen under the mouse
//  [ ] mnemonics of items inside a menu: only the bar's captions have them
#pragma once

#include <functional>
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
    void serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) override;

private:
    // Opens the display and sets the program-wide look, once.
    static void startToolkit();
    // Runs one handler for a native event, then syncs every window.
    void dispatch(Application& app, const Handler& handler);
    // Copies every form onto its window, and shows or hides modeless windows as
    // their forms say.
    void syncAll();
    FormWindow* windowOf(const Form& form) const;
    // Each shown window's pointer, as busy and background work say.
    void showPointers();

    std::vector<std::unique_ptr<FormWindow>> windows_;
    bool busy_ = false;
    bool working_ = false;  // serving events while work runs in the background
};

}  // namespace toravell
