// What a front end provides to the component layer: native windows for forms, the
// event loop, and the standard boxes. Exactly one desktop is linked into a program.
// Headless: includes nothing but the standard library.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace toravell {

class Application;
class Form;

enum class BoxIcon { None, Error, Information };

struct MessageBoxArgs {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;  // always one OK button; modal; centred on the screen
    // Each line shown whole, never wrapped, the box as wide as it needs up to
    // the screen's width: lines to copy, such as commands with paths in them.
    bool keepLines = false;
};

struct FolderBrowserArgs {
    std::string prompt;  // shown above the folder tree
    std::string startFolder;  // shown first when it is a folder
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // A form was created: build its native window, hidden.
    virtual void realize(Form& form) = 0;
    // Shows the main form and serves events until the application is terminated.
    virtual void runLoop(Application& app) = 0;
    // Shows the form modally over the others and serves events until its modal
    // result is set or the application is terminated.
    virtual void runModal(Form& form) = 0;
    virtual void messageBox(const MessageBoxArgs& args) = 0;
    // The folder the user confirmed, or nothing when cancelled.
    virtual std::optional<std::string> browseForFolder(const FolderBrowserArgs& args) = 0;
    virtual void setBusy(bool busy) = 0;
    // Serves the events of every window (painting, input, the title bar's close)
    // while `working` holds, calling `tick` about every 50 ms meanwhile; copies
    // the forms onto the windows after each tick and each handled event, as
    // after a handler. Returns once `working` is false, never sooner: a close
    // asked for meanwhile takes effect after.
    virtual void serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) = 0;
};

// The desktop of the front end linked into the program; each front end defines it.
Desktop& nativeDesktop();

}  // namespace toravell
