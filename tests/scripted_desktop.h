// A desktop for tests: it records every box, in order, with its caption and
// text, and answers modal requests from the test's script. User stands for the
// person at the screen, turning a tick or a click into the event a front end sends.
#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/desktop.h"

namespace toravell::testkit {

struct Box {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    bool keepLines = false;  // no line wrapped
    bool operator==(const Box&) const = default;
};

// How a failed expectation shows a box.
void PrintTo(const Box& box, std::ostream* out);

// A box as the user sees it: the plain message box, or the error box.
Box message(const std::string& text);
Box errorBox(const std::string& text);
Box informationBox(const std::string& text);

class ScriptedDesktop : public Desktop {
public:
    std::vector<Box> boxes;
    // Everything the desktop was asked to do, in order: "box <text>", "busy",
    // "idle", "modal <form>", "folder browser", "loop".
    std::vector<std::string> events;
    std::vector<std::string> realized;
    std::vector<FolderBrowserArgs> folderRequests;

    // What the user does once the main window is up. Afterwards the user closes
    // the main window with its title bar, unless the program has ended.
    std::function<void(Application&)> session;
    // What the user does in each modal showing, in order; each must end it.
    std::deque<std::function<void(Form&)>> modalScript;
    // The user's answer to each folder browser: a folder, or cancel.
    std::deque<std::optional<std::string>> folderAnswers;

    void realize(Form& form) override;
    void runLoop(Application& app) override;
    void runModal(Form& form) override;
    void messageBox(const MessageBoxArgs& args) override;
    std::optional<std::string> browseForFolder(const FolderBrowserArgs& args) override;
    void setBusy(bool busy) override;
    // Ticks until the work is done; after each tick `whileWorking` acts, until
    // it says it is done.
    void serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) override;

    bool busy = false;
    // What the user does while long work goes on (the program answering):
    // called after every tick until it returns true; the work then runs on.
    std::function<bool()> whileWorking;
    // How many times long work ran off the event loop.
    int backgroundRuns = 0;
};

class User {
public:
    explicit User(Application& app) : app_(app) {}

    // A click on a control the user can see and reach.
    void click(Control& control);
    // A tick or untick of item k with the mouse, then the list's click event.
    void tick(CheckListBox& list, std::size_t k);
    void toggle(CheckBox& box);
    void choose(MenuItem& item);
    // An item of a control's context menu, opened by a right click on the control.
    void chooseFromContextMenu(Control& control, MenuItem& item);
    // Keys such as "Ctrl+A" pressed anywhere in the window.
    void pressKeys(Form& form, const std::string& keys);
    // Escape in the window.
    void pressEscape(Form& form);
    // Whether the user could type into the edit box.
    bool canType(const Edit& edit) const { return edit.showing() && edit.enabledOnScreen() && !edit.readOnly; }
    // The close box in the title bar.
    void closeWindow(Form& form);

private:
    Application& app_;
};

}  // namespace toravell::testkit
