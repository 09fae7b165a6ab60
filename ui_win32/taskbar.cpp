#include "ui_win32/taskbar.h"

#include <shobjidl.h>

#include <algorithm>

#include "platform/win32/system_library_win32.h"

namespace toravell {

// The apartment first, so it is left only after the list is released.
struct TaskbarProgress::Com {
    ComApartment apartment;
    ITaskbarList3* list = nullptr;
    ~Com() {
        if (list != nullptr) list->Release();
    }
};

TaskbarProgress::TaskbarProgress() = default;
TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::show(HWND window, bool shown, std::uint64_t position, std::uint64_t maximum) {
    // In thousandths: a step the button can show, and few calls for long work.
    const int thousandths =
        !shown || maximum == 0 ? 0 : static_cast<int>(std::min(position, maximum) * 1000 / maximum);
    if (shown == shown_ && (!shown || thousandths == thousandths_)) return;
    if (window == nullptr || unavailable_ || (!shown && com_ == nullptr)) {
        shown_ = shown;
        return;
    }
    if (com_ == nullptr) {
        auto com = std::make_unique<Com>();
        using Create = decltype(&CoCreateInstance);
        static const auto create = libraryFunction<Create>(loadSystemLibrary("ole32.dll"), "CoCreateInstance");
        void* made = nullptr;
        if (!com->apartment.entered() || create == nullptr ||
            FAILED(create(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskbarList3), &made)) ||
            made == nullptr) {
            unavailable_ = true;
            return;
        }
        com->list = static_cast<ITaskbarList3*>(made);
        if (FAILED(com->list->HrInit())) {
            unavailable_ = true;
            return;
        }
        com_ = std::move(com);
    }
    // Their results go unread: a system without the button's progress (an
    // older shell, Wine) answers E_NOTIMPL, and the window shows the progress anyway.
    if (shown) {
        if (!shown_) com_->list->SetProgressState(window, TBPF_NORMAL);
        com_->list->SetProgressValue(window, static_cast<ULONGLONG>(thousandths), 1000);
    } else {
        com_->list->SetProgressState(window, TBPF_NOPROGRESS);
    }
    shown_ = shown;
    thousandths_ = thousandths;
}

}  // namespace toravell
