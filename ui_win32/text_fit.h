// How a control's text fits it: the font and a label's size worked out again
// only when what they depend on changed, and an edit's text cut at its start.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "ui_win32/widgets.h"

namespace toravell {

// Works out the control's font, and a label's size, into w.fit.
void updateFit(Widget& w, const Metrics& m);

// A text too wide for the edit, its start given way to "...".
std::string textShowingEnd(HWND edit, HFONT font, const std::string& text);

}  // namespace toravell
