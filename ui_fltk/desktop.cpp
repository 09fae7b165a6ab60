#include "ui_fltk/desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>

#include "forms/form.h"
#include "ui_fltk/form_window.h"
#include "ui_fltk/pictures.h"
#include "ui_fltk/scale.h"

namespace toravell {

FltkDesktop::FltkDesktop() = default;
FltkDesktop::~FltkDesktop() = default;

void FltkDesktop::startToolkit() {
    static bool started = false;
    if (started) return;
    started = true;
    openDisplay();
    Fl::scheme("gtk+");
    Fl::background(240, 240, 240);  // button faces and bars, as on current Windows
    Fl_Window::default_xclass("toravell");  // matches StartupWMClass in toravell.desktop
    std::vector<const Fl_RGB_Image*> icons = windowIcons();
    Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
    Fl_Tooltip::font(FL_HELVETICA);
    Fl_Tooltip::size(px(12));
    Fl::scrollbar_size(px(Fl::scrollbar_size()));
}

void FltkDesktop::realize(Form& form) {
    startToolkit();
    Application& app = form.app();
    windows_.push_back(std::make_unique<FormWindow>(form, [this, &app](const Handler& h) { dispatch(app, h); }));
    windows_.back()->sync();
}

void FltkDesktop::dispatch(Application& app, const Handler& handler) {
    app.handleEvent(handler);
    syncAll();
}

void FltkDesktop::syncAll() {
    for (const auto& w : windows_) {
        w->sync();
        const Form& form = w->form();
        if (!form.visible && w->shown()) {
            w->hide();
        } else if (form.visible && !form.modal && !w->shown()) {
            const bool main = &form == form.app().mainForm();
            w->show(main ? Stacking::Main : Stacking::Modeless, main ? nullptr : windowOf(*form.app().mainForm()));
        }
    }
}

FormWindow* FltkDesktop::windowOf(const Form& form) const {
    for (const auto& w : windows_)
        if (&w->form() == &form) return w.get();
    return nullptr;
}

void FltkDesktop::runLoop(Application& app) {
    startToolkit();
    syncAll();  // shows the main window
    while (!app.terminated()) {
        // Fl::wait() returns at once when no window is shown: then nothing could
        // ever end the loop.
        if (Fl::wait() == 0 && Fl::first_window() == nullptr) break;
    }
    for (const auto& w : windows_) w->hide();
    windows_.clear();  // while the forms they show still live
    Fl::flush();
}

void FltkDesktop::runModal(Form& form) {
    FormWindow* window = windowOf(form);
    if (window == nullptr) {
        form.modalResult = ModalResult::Cancel;  // not realized yet: nothing to show
        return;
    }
    syncAll();
    window->show(Stacking::Modal, windowOf(*form.app().mainForm()));
    while (form.modalResult == ModalResult::None && !form.app().terminated()) {
        if (Fl::wait() == 0 && Fl::first_window() == nullptr) break;
    }
    window->hide();
}

void FltkDesktop::showPointers() {
    const Pointer look = !busy_ ? Pointer::Normal : working_ ? Pointer::Working : Pointer::Busy;
    for (const auto& w : windows_) w->showPointer(look);
}

void FltkDesktop::setBusy(bool busy) {
    busy_ = busy;
    showPointers();
    Fl::flush();  // the work that follows may run without the event loop: show the cursor now
}

void FltkDesktop::serveEventsWhile(const std::function<bool()>& working, const std::function<void()>& tick) {
    working_ = true;
    struct Done {
        FltkDesktop& desktop;
        ~Done() {
            desktop.working_ = false;
            desktop.showPointers();
        }
    } const done{*this};
    // Woken by every event, or after 50 ms at the latest, to show the progress.
    while (working()) {
        Fl::wait(0.05);
        tick();
        syncAll();
        showPointers();  // the pointer may have moved onto a button or off it
        Fl::flush();
    }
}

Desktop& nativeDesktop() {
    // Never destroyed: nothing of FLTK should run during the program's exit.
    static auto* desktop = new FltkDesktop;
    return *desktop;
}

}  // namespace toravell
