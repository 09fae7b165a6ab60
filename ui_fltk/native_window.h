// The form's Fl_Double_Window, where FLTK's behaviour is made Windows' own: the
// designed tab order, the menu's keys before any widget's, the text laid out at
// the first paint.
#pragma once

#include <FL/Fl_Double_Window.H>

#include "ui_fltk/form_window.h"

namespace toravell {

// Keeps the designed tab order (FLTK's own follows the children's order, which
// is the designed stacking order), keeps Escape from closing the window, and
// takes the menu's keys (F10, Alt) before any widget does.
class FormWindow::NativeWindow final : public Fl_Double_Window {
public:
    NativeWindow(FormWindow& owner, int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h), owner_(owner) {}

    void stacking(Stacking s);
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;
    void draw() override;
    void redrawCovering();
    void rememberFocus();

    Fl_Widget* lastFocus = nullptr;  // given back when the window is active again

private:
    FormWindow& owner_;
    bool textLaidOut_ = false;
};

}  // namespace toravell
