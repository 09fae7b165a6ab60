// A desktop for benchmarks: no windows, and boxes go to standard error, as no
// one is there to close them.
#pragma once

#include <chrono>
#include <cstdio>
#include <thread>

#include "forms/application.h"
#include "forms/desktop.h"

namespace toravell::bench {

class QuietDesktop : public Desktop {
public:
    void realize(Form&) override {}
    void runLoop(Application&) override {}
    void runModal(Form&) override {}
    void messageBox(const MessageBoxArgs& args) override { std::fprintf(stderr, "%s\n", args.text.c_str()); }
    std::optional<std::string> browseForFolder(const FolderBrowserArgs&) override { return std::nullopt; }
    void setBusy(bool) override {}
    void serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) override {
        while (working()) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

}  // namespace toravell::bench
