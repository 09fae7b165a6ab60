// The application object: its title, its forms, the event loop through the
// desktop, and the default error display. Headless: includes nothing but the
// standard library.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/desktop.h"
#include "forms/form.h"

namespace toravell {

class Application {
public:
    explicit Application(Desktop& desktop) : desktop_(desktop) {}
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    std::string title;  // captions every message box

    // Creates a form; the first one becomes the main form. An error in the form's
    // creation handler is shown and the creation completes.
    template <class F>
    F& createForm() {
        auto form = std::make_unique<F>(*this);
        F& created = *form;
        adopt(std::move(form));
        return created;
    }

    // The form of that class; it must have been created.
    template <class F>
    F& form() const {
        for (const auto& f : forms_)
            if (auto* found = dynamic_cast<F*>(f.get())) return *found;
        throw std::logic_error("no such form");
    }

    Form* mainForm() const { return mainForm_; }
    Desktop& desktop() const { return desktop_; }

    // Shows the main form and serves events until it closes.
    void run();
    // Ends the event loop once the current event has been handled.
    void Terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }

    // The plain message box: the text, the title as caption, no icon, one OK button.
    void ShowMessage(const std::string& text) const;
    // A box that tells something worth knowing, with the information sign: no
    // error, nothing failed. With keepLines, no line of it is wrapped.
    void ShowInformation(const std::string& text, bool keepLines = false) const;

    // Runs one event's handler; an error escaping it is shown and the program goes on.
    void handleEvent(const Handler& handler);
    // Shows the error being handled; call it only inside a catch block.
    void showCurrentError() const;
    // The default error display: the text in an error box.
    void showError(const std::string& text) const;

    // Runs `work` on a thread of its own while the windows go on serving events;
    // `tick` runs on this thread about every 50 ms meanwhile, to copy the work's
    // progress onto the forms. Returns when the work is done, raising what it raised.
    // When serving events fails, `stop` asks the work to stop, and the failure is
    // raised once it has: the window must not stay frozen until the work ends.
    void runInBackground(const std::function<void()>& work, const std::function<void()>& tick,
                         const std::function<void()>& stop);

    // For BusyCursor.
    void enterBusy();
    void leaveBusy();

private:
    void adopt(std::unique_ptr<Form> form);

    Desktop& desktop_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    int busyDepth_ = 0;
};

// The error box's text: a full stop is added when the last character's code is
// above that of ".".
std::string errorBoxText(std::string text);

// Shows the busy cursor while it lives.
class BusyCursor {
public:
    explicit BusyCursor(Application& app) : app_(app) { app_.enterBusy(); }
    ~BusyCursor() { app_.leaveBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Application& app_;
};

}  // namespace toravell
