#include "forms/application.h"

#include <atomic>
#include <exception>
#include <thread>

namespace toravell {

Application::~Application() {
    // Forms go in reverse order of creation, the main form last.
    while (!forms_.empty()) forms_.pop_back();
}

void Application::adopt(std::unique_ptr<Form> form) {
    Form& f = *form;
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = &f;
    if (f.onCreate) handleEvent(f.onCreate);
    desktop_.realize(f);
}

void Application::run() {
    if (mainForm_ == nullptr || terminated_) return;
    mainForm_->visible = true;
    desktop_.runLoop(*this);
}

void Application::ShowMessage(const std::string& text) const {
    desktop_.messageBox({title, text, BoxIcon::None});
}

void Application::ShowInformation(const std::string& text, bool keepLines) const {
    desktop_.messageBox({title, text, BoxIcon::Information, keepLines});
}

void Application::handleEvent(const Handler& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (...) {
        showCurrentError();
    }
}

void Application::showCurrentError() const {
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        // Not one of ours: shown with an empty text.
    }
    showError(text);
}

void Application::showError(const std::string& text) const {
    desktop_.messageBox({title, errorBoxText(text), BoxIcon::Error});
}

void Application::runInBackground(const std::function<void()>& work, const std::function<void()>& tick,
                                  const std::function<void()>& stop) {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    });
    try {
        desktop_.serveEventsWhile([&] { return !done; }, tick);
    } catch (...) {
        // The work must not outlive what it refers to: it stops at its next step.
        stop();
        worker.join();
        throw;
    }
    worker.join();
    tick();  // the last word of the work, before the caller goes on
    if (error) std::rethrow_exception(error);
}

void Application::enterBusy() {
    if (busyDepth_++ == 0) desktop_.setBusy(true);
}

void Application::leaveBusy() {
    if (--busyDepth_ == 0) desktop_.setBusy(false);
}

std::string errorBoxText(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return text;
}

}  // namespace toravell
