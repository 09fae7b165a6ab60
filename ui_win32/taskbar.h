// The taskbar button's progress (ITaskbarList3): the front end copies a form's
// progress bar onto the button of the form's window, nothing more. The COM
// object is made at the first progress shown, through ole32 loaded then.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>

namespace toravell {

class TaskbarProgress {
public:
    TaskbarProgress();
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // Shows `position` of `maximum` on the window's button, or no progress at
    // all when `shown` is false. Cheap when nothing changed; does nothing where
    // the system offers no taskbar list.
    void show(HWND window, bool shown, std::uint64_t position, std::uint64_t maximum);

private:
    struct Com;
    std::unique_ptr<Com> com_;  // null until first needed
    bool unavailable_ = false;  // tried once and failed: never again
    bool shown_ = false;
    int thousandths_ = -1;  // as last set
};

}  // namespace toravell
