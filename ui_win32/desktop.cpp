#include "ui_win32/desktop.h"

#include <commctrl.h>

#include <utility>

#include "ui_win32/form_window.h"

namespace toravell {

namespace {

Metrics& metrics() {
    static Metrics m = screenMetrics();
    return m;
}

}  // namespace

Win32Desktop::Win32Desktop() {
    // Common Controls 6 (the manifest asks for it): visual styles, and of its
    // classes only the standard controls and tooltips, which the windows use.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

Win32Desktop::~Win32Desktop() = default;

void Win32Desktop::realize(Form& form) {
    // The other forms' windows are built when first shown: the main window comes
    // up sooner, and the rich-text library loads only when it is needed.
    if (&form == form.app().mainForm()) {
        build(form);
    } else {
        unbuilt_.push_back(&form);
    }
}

FormWindow& Win32Desktop::build(Form& form) {
    HWND owner = &form == form.app().mainForm() ? nullptr : mainWindow();
    windows_.push_back(std::make_unique<FormWindow>(form, *this, owner, metrics()));
    windows_.back()->sync();
    return *windows_.back();
}

void Win32Desktop::buildShownForms() {
    for (auto it = unbuilt_.begin(); it != unbuilt_.end();) {
        if ((*it)->visible) {
            Form& form = **it;
            it = unbuilt_.erase(it);
            build(form);
        } else {
            ++it;
        }
    }
}

FormWindow* Win32Desktop::windowOf(const Form& form) const {
    for (const auto& w : windows_)
        if (&w->form() == &form) return w.get();
    return nullptr;
}

FormWindow* Win32Desktop::windowOf(HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    for (const auto& w : windows_)
        if (w->hwnd() == hwnd) return w.get();
    return nullptr;
}

HWND Win32Desktop::mainWindow() const {
    if (windows_.empty()) return nullptr;
    const FormWindow* main = windowOf(*windows_.front()->form().app().mainForm());
    return main != nullptr ? main->hwnd() : nullptr;
}

void Win32Desktop::syncAll() {
    buildShownForms();
    for (const auto& w : windows_) w->sync();
}

std::vector<HWND> Win32Desktop::disableOthers(HWND except) const {
    std::vector<HWND> disabled;
    for (const auto& w : windows_) {
        if (w->hwnd() == except || w->hwnd() == nullptr || !IsWindowEnabled(w->hwnd())) continue;
        EnableWindow(w->hwnd(), FALSE);
        disabled.push_back(w->hwnd());
    }
    return disabled;
}

void Win32Desktop::dispatch(MSG& msg) {
    if (FormWindow* form = windowOf(msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr)) {
        if (form->navigate(msg)) return;
        // The dialog manager gives Enter, Space and mnemonics their usual meaning.
        if (IsDialogMessageW(form->hwnd(), &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32Desktop::runLoop(Application& app) {
    // However the loop ends, an error included, the windows go with it, before
    // the forms they read: left for the program's exit, one of them would be
    // activated while another goes, and read controls that are gone.
    struct Teardown {
        Win32Desktop& desktop;
        ~Teardown() {
            desktop.windows_.clear();
            desktop.unbuilt_.clear();
        }
    } teardown{*this};
    syncAll();  // shows the main form
    if (HWND main = mainWindow()) SetForegroundWindow(main);
    MSG msg;
    while (!app.terminated()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        dispatch(msg);
    }
    // The forms go next: their windows go first (Teardown).
}

void Win32Desktop::runModal(Form& form) {
    buildShownForms();  // ShowModal made it visible
    FormWindow* window = windowOf(form);
    if (window == nullptr) {
        form.modalResult = ModalResult::Cancel;
        return;
    }
    Application& app = form.app();
    HWND previous = GetActiveWindow();
    const std::vector<HWND> disabled = disableOthers(window->hwnd());
    syncAll();  // shows the form: ShowModal made it visible
    SetForegroundWindow(window->hwnd());

    MSG msg;
    while (form.modalResult == ModalResult::None && !app.terminated()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
            break;
        }
        if (got == -1) break;
        dispatch(msg);
    }

    // Enabled before the modal window hides, so that activation goes back to them
    // and not to another program.
    for (HWND h : disabled) EnableWindow(h, TRUE);
    ShowWindow(window->hwnd(), SW_HIDE);
    if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
}

void Win32Desktop::messageBox(const MessageBoxArgs& args) {
    syncAll();  // what the box covers is current
    HWND previous = GetActiveWindow();
    showMessageBox(args);
    // The keyboard goes back to the window it came from.
    if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous)) SetForegroundWindow(previous);
}

std::optional<std::string> Win32Desktop::browseForFolder(const FolderBrowserArgs& args) {
    syncAll();
    // Owned by the window it is opened from (a modal one over a disabled main
    // window): the browser disables its owner and enables it again when it closes,
    // which must not wake a window that a modal one keeps disabled.
    HWND previous = GetActiveWindow();
    HWND owner = windowOf(previous) != nullptr ? previous : mainWindow();
    std::vector<std::pair<HWND, bool>> before;
    for (const auto& w : windows_)
        if (w->hwnd() != nullptr) before.emplace_back(w->hwnd(), IsWindowEnabled(w->hwnd()) != FALSE);
    disableOthers(owner);
    std::optional<std::string> folder = showFolderBrowser(args, owner);
    // Every window as it was before, the one it was opened from active again.
    for (const auto& [hwnd, enabled] : before)
        if (IsWindow(hwnd)) EnableWindow(hwnd, enabled ? TRUE : FALSE);
    if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
    return folder;
}

namespace {

// The step of serveEventsWhile, for its timer.
const std::function<void()>* backgroundStep = nullptr;

void CALLBACK stepOnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (backgroundStep != nullptr) (*backgroundStep)();
}

// Moving the pointer onto itself makes the window under it set its cursor again.
void refreshCursor() {
    POINT p{};
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
}

}  // namespace

void Win32Desktop::setBusy(bool busy) {
    busy_ = busy;
    if (busy)
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    else
        refreshCursor();
}

void Win32Desktop::serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) {
    // Woken by every message, or after 50 ms at the latest, to show the progress.
    MSG msg;
    bool quit = false;
    int quitCode = 0;
    const std::function<void()> step = [&] {
        tick();
        syncAll();
    };
    // The system's own loops (moving or sizing the window by its frame) serve
    // timers too: the progress goes on showing while one runs.
    backgroundStep = &step;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &stepOnTimer);
    working_ = true;
    refreshCursor();
    struct Done {
        bool& working;
        UINT_PTR timer;
        ~Done() {
            KillTimer(nullptr, timer);
            backgroundStep = nullptr;
            working = false;
            refreshCursor();
        }
    } const done{working_, timer};
    while (working()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;  // for the loop outside, once the work is done
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            dispatch(msg);
        }
        step();
    }
    if (quit) PostQuitMessage(quitCode);
}

Desktop& nativeDesktop() {
    static Win32Desktop desktop;
    return desktop;
}

}  // namespace toravell
