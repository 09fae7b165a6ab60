// The text layout step every widget waits for: fonts open only once the first
// window is about to be painted.
#include "ui_fltk/widget_base.h"

namespace toravell {

namespace {

bool textLayoutOn = false;

}  // namespace

void WidgetBase::layoutText() {
    if (textLayoutOn) applyText();
}

void startTextLayout() { textLayoutOn = true; }

}  // namespace toravell
