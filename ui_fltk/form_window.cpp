// One form's window: built from the Form, the whole form copied onto it, shown
// where the design says, its controls kept where their anchors put them. The
// menus, the keyboard, the pointer and the text-fit property have files of their own.
#include "ui_fltk/form_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/x.H>  // last: it defines None, a name forms/ uses too

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ui_fltk/keyboard_navigation.h"
#include "ui_fltk/native_window.h"
#include "ui_fltk/scale.h"

namespace toravell {

namespace {

// A control's corner in the design, relative to the client area.
std::pair<int, int> designOrigin(const Control& control) {
    if (control.parent == nullptr) return {control.bounds.left, control.bounds.top};
    const auto [left, top] = designOrigin(*control.parent);
    return {left + control.bounds.left, top + control.bounds.top};
}

// Design positions are relative to the parent's client area at 96 dots per
// inch; FLTK's to the window, in screen pixels.
Placement placementOf(const Control& control, int menuHeight, int designClientWidth) {
    const Rect r = placeOnForm(control, px);
    Placement p{r.left, r.top + menuHeight, r.width, r.height, px(designClientWidth)};
    if (control.parent != nullptr)  // inside the group's frame
        p.rightLimit = px(designOrigin(*control.parent).first + control.parent->bounds.width - 2);
    return p;
}

}  // namespace

FormWindow::FormWindow(Form& form, Dispatch dispatch) : form_(form), dispatch_(std::move(dispatch)) {
    const int menuHeight = form.menu.empty() ? 0 : px(kMenuBarHeight);
    menuHeight_ = menuHeight;
    const int width = px(form.clientWidth);
    const int height = px(form.clientHeight) + menuHeight;
    // The designed place scales with the screen, as the window does (and as
    // Windows places it).
    window_ = std::make_unique<NativeWindow>(*this, px(form.left), px(form.top), width, height);
    window_->color(FL_WHITE);
    window_->begin();
    if (menuHeight > 0) buildMenu(width, menuHeight);
    for (const auto& c : form.controls)
        controls_.push_back(createControlWidget(*c, placementOf(*c, menuHeight, form.clientWidth), dispatch_));
    window_->end();
    window_->resizable(nullptr);  // FLTK moves no child: layout() places them all
    if (form.sizeable) {
        // Never smaller than designed; its controls follow their anchors.
        window_->size_range(width, height, 0, 0);
    } else {
        // It keeps its designed size. Should a window manager maximise it all
        // the same, the controls stay where they are and white space grows around them.
        window_->size_range(width, height, width, height);
    }
    window_->callback([](Fl_Widget*, void* self) { static_cast<FormWindow*>(self)->closeByWindowManager(); }, this);

    std::vector<const Control*> ordered;
    appendTabOrder(form, nullptr, ordered);
    for (std::size_t k = 0; k < form.controls.size(); ++k) {
        const Control* c = form.controls[k].get();
        Fl_Widget& w = controls_[k]->widget();
        if (std::find(ordered.begin(), ordered.end(), c) == ordered.end()) w.clear_visible_focus();
    }
    for (const Control* c : ordered) {
        const auto at = std::find_if(form.controls.begin(), form.controls.end(),
                                     [c](const auto& owned) { return owned.get() == c; });
        tabOrder_.push_back(&controls_[static_cast<std::size_t>(at - form.controls.begin())]->widget());
    }
}

FormWindow::~FormWindow() = default;

Fl_Window& FormWindow::window() { return *window_; }

void FormWindow::closeByWindowManager() {
    // FLTK closes a window on Escape by calling this too; a form closes only as
    // its handlers say: Escape clicks the form's cancel button, if it has one.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        if (const Control* cancel = form_.cancelControl()) dispatch_(cancel->onClick);
        return;
    }
    dispatch_([this] { form_.Close(); });
}

void FormWindow::sync() {
    if (form_.caption != caption_) {
        caption_ = form_.caption;
        window_->copy_label(caption_.c_str());
    }
    for (auto& c : controls_) c->sync();
    syncMenu();
    if (form_.focusRevision != focusRevision_) {
        focusRevision_ = form_.focusRevision;
        for (std::size_t k = 0; k < form_.controls.size(); ++k) {
            if (form_.controls[k].get() != form_.focusRequest) continue;
            // Also where the focus goes back to once a box over the window closes.
            Fl_Widget& w = controls_[k]->widget();
            if (w.visible_r() && w.active_r()) {
                window_->lastFocus = &w;
                if (shown()) w.take_focus();
            }
        }
    }
}

void FormWindow::layoutText() {
    for (auto& c : controls_) c->layoutText();
}

void FormWindow::show(Stacking stacking, FormWindow* mainWindow) {
    window_->stacking(stacking);
    if (form_.position == FormPosition::MainFormCenter && mainWindow != nullptr && mainWindow->shown()) {
        // Centred over the main window, kept on the screen it is on.
        const Fl_Window& main = mainWindow->window();
        int sx, sy, sw, sh;
        Fl::screen_work_area(sx, sy, sw, sh, main.x() + main.w() / 2, main.y() + main.h() / 2);
        const int x = std::clamp(main.x() + (main.w() - window_->w()) / 2, sx, std::max(sx, sx + sw - window_->w()));
        const int y = std::clamp(main.y() + (main.h() - window_->h()) / 2, sy, std::max(sy, sy + sh - window_->h()));
        window_->position(x, y);
    }
    window_->show();
    // The border icons as Windows reads them: without the system menu no box shows.
    const BorderIcons& icons = form_.borderIcons;
    setTitleBarButtons(*window_, icons.systemMenu, icons.systemMenu && icons.minimize,
                       icons.systemMenu && icons.maximize, form_.sizeable);
}

void FormWindow::hide() {
    window_->hide();
    cursorShown_ = -1;  // a window shown again starts with the plain arrow
}

bool FormWindow::shown() const { return window_->shown() != 0; }

void FormWindow::layout() {
    const int grownWidth = window_->w() - px(form_.clientWidth);
    const int grownHeight = window_->h() - menuHeight_ - px(form_.clientHeight);
    if (bar_ != nullptr) bar_->resize(0, 0, window_->w(), menuHeight_);
    for (std::size_t k = 0; k < form_.controls.size(); ++k) {
        const Control& c = *form_.controls[k];
        const Rect r = placeOnForm(c, px, std::max(0, grownWidth), std::max(0, grownHeight));
        Fl_Widget& w = controls_[k]->widget();
        // Only anchors on both sides change a size: a label keeps the width it took for its text.
        w.resize(r.left, r.top + menuHeight_, c.anchors.left && c.anchors.right ? r.width : w.w(),
                 c.anchors.top && c.anchors.bottom ? r.height : w.h());
    }
    window_->redraw();
}

void openDisplay() {
    fl_open_display();
    const char* resources = XResourceManagerString(fl_display);
    const int heightMm = DisplayHeightMM(fl_display, fl_screen);
    const double screenDpi = heightMm > 0 ? DisplayHeight(fl_display, fl_screen) * 25.4 / heightMm : 0;
    setScreenScale(scaleFor(xftDpi(resources != nullptr ? resources : ""), std::getenv("GDK_SCALE"), screenDpi));
}

void setTitleBarButtons(Fl_Window& window, bool close, bool minimize, bool maximize, bool resizable) {
    if (!window.shown()) return;
    // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. A
    // window manager offers neither maximising nor a frame to drag without the
    // resize function.
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
    constexpr long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                   kDecorMaximize = 64;
    long hints[5] = {
        kFunctions | kDecorations,
        kFuncMove | (resizable ? kFuncResize : 0) | (close ? kFuncClose : 0) | (minimize ? kFuncMinimize : 0) |
            (maximize ? kFuncMaximize : 0),
        kDecorBorder | kDecorTitle | (resizable ? kDecorResize : 0) | (close ? kDecorMenu : 0) |
            (minimize ? kDecorMinimize : 0) | (maximize ? kDecorMaximize : 0),
        0, 0};
    const Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    // Most window managers follow a change of these hints on a shown window;
    // openbox keeps every title-bar button whatever they say.
    XChangeProperty(fl_display, fl_xid(&window), atom, atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace toravell
