// The form's window itself: the keys it takes before its widgets, its size
// followed by the controls, and the paint that lays out the text first.
#include "ui_fltk/native_window.h"

#include <FL/Fl.H>

namespace toravell {

void FormWindow::NativeWindow::stacking(Stacking s) {
    clear_flag(MODAL | NON_MODAL);
    if (s == Stacking::Modal)
        set_modal();
    else if (s == Stacking::Modeless)
        set_non_modal();
}

int FormWindow::NativeWindow::handle(int event) {
    if (owner_.menuKey(event)) return 1;
    if (event == FL_KEYBOARD) {
        // What no widget took: the form's own keys work wherever the focus is.
        const int key = Fl::event_key();
        if ((Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == FL_CTRL && key >= 'a' && key <= 'z' &&
            owner_.formShortcut(key))
            return 1;
        switch (key) {
            case FL_Tab:
                owner_.moveFocus((Fl::event_state() & FL_SHIFT) == 0);
                return 1;
            case FL_Left:
            case FL_Right:
            case FL_Up:
            case FL_Down:
                return 1;  // arrows move the focus only inside a list, as on Windows
            default: break;
        }
    } else if (event == FL_FOCUS && owner_.focusFirst()) {
        return 1;
    }
    const int handled = Fl_Double_Window::handle(event);
    rememberFocus();
    return handled;
}

// Made larger by the user: the anchors put each control where it belongs.
void FormWindow::NativeWindow::resize(int x, int y, int w, int h) {
    const bool sized = w != this->w() || h != this->h();
    Fl_Double_Window::resize(x, y, w, h);
    if (sized) owner_.layout();
}

// The first paint lays out the text first, in one pass with the final fonts.
void FormWindow::NativeWindow::draw() {
    if (!textLaidOut_) {
        textLaidOut_ = true;
        startTextLayout();
        owner_.layoutText();
    }
    if ((damage() & FL_DAMAGE_ALL) == 0) redrawCovering();
    Fl_Double_Window::draw();
    owner_.publishTextFit();
}

// FLTK draws a widget that redraws alone and nothing else, so it would
// cover a later sibling lying on it, such as a button on a text box's
// corner. The children's order is the design's creation order and so its
// stacking order: every later sibling over a widget that paints its whole
// area is drawn again after it.
void FormWindow::NativeWindow::redrawCovering() {
    const int n = children();
    for (int below = 0; below < n; ++below) {
        const Fl_Widget& w = *child(below);
        if (w.damage() == 0 || !w.visible() || w.box() == FL_NO_BOX) continue;
        for (int above = below + 1; above < n; ++above) {
            Fl_Widget& o = *child(above);
            const bool overlaps = o.x() < w.x() + w.w() && w.x() < o.x() + o.w() && o.y() < w.y() + w.h() &&
                                  w.y() < o.y() + o.h();
            if (overlaps && o.visible()) o.damage(FL_DAMAGE_ALL);
        }
    }
}

void FormWindow::NativeWindow::rememberFocus() {
    Fl_Widget* focus = Fl::focus();
    if (focus != nullptr && focus != this && contains(focus)) lastFocus = focus;
}

}  // namespace toravell
