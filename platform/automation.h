// Late-bound automation: the one thing the program asks of it at start-up is
// that the GUI thread joins an apartment for the shell's objects.
#pragma once

namespace toravell {

// Initialises COM for this thread, apartment-threaded, while it lives.
// Does nothing where there is no COM.
class AutomationSession {
public:
    AutomationSession();
    ~AutomationSession();
    AutomationSession(const AutomationSession&) = delete;
    AutomationSession& operator=(const AutomationSession&) = delete;

private:
    bool initialised_ = false;
};

}  // namespace toravell
