// The pointer over a form's window: the plain arrow, the watch while the program
// takes no input, the arrow with a watch while work goes on in the background.
#include "ui_fltk/form_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/x.H>  // last: it defines None, a name forms/ uses too
#include <X11/Xcursor/Xcursor.h>

#include "ui_fltk/native_window.h"

namespace toravell {

namespace {

// The cursor theme's arrow with a watch, which says "working, yet answering";
// 0 where the theme has none (the X core cursors have no such shape).
Cursor arrowWithWatch() {
    static const Cursor cursor = [] {
        Cursor c = XcursorLibraryLoadCursor(fl_display, "left_ptr_watch");
        return c != 0 ? c : XcursorLibraryLoadCursor(fl_display, "progress");
    }();
    return cursor;
}

// Whether the pointer is over an enabled button of this window.
bool overLiveButton(const Fl_Window& window) {
    Fl_Widget* below = Fl::belowmouse();
    return below != nullptr && below->window() == &window && dynamic_cast<Fl_Button*>(below) != nullptr &&
           below->visible_r() && below->active_r();
}

}  // namespace

void FormWindow::showPointer(Pointer look) {
    if (!shown()) return;
    enum { kArrow, kWatch, kArrowWithWatch };
    int shape = look == Pointer::Busy ? kWatch : kArrow;
    if (look == Pointer::Working && !overLiveButton(*window_)) shape = kArrowWithWatch;
    if (shape == cursorShown_) return;
    cursorShown_ = shape;
    if (shape == kArrowWithWatch) {
        if (const Cursor c = arrowWithWatch()) {
            XDefineCursor(fl_display, fl_xid(window_.get()), c);
            return;
        }
        shape = kWatch;
    }
    window_->cursor(shape == kWatch ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
}

}  // namespace toravell
