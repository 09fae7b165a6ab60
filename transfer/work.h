// Long work (installing, emptying) tells how far it got as it goes, and learns
// that it should stop, between two maps or files and never in the middle of one.
// Both are called on the thread that does the work. Headless.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace toravell {

struct WorkSteps {
    // `done` of `total` are done; `current` is the map or file now at hand.
    std::function<void(std::size_t done, std::size_t total, std::string_view current)> progress;
    // Whether the user or the system asked the work to stop.
    std::function<bool()> stopRequested;

    void report(std::size_t done, std::size_t total, std::string_view current) const {
        if (progress) progress(done, total, current);
    }
    bool stopped() const { return stopRequested && stopRequested(); }
};

}  // namespace toravell
