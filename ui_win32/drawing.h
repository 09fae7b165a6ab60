// Owner drawing: the picture button, the tick box, the tick glyph both share with
// the tick list's rows, and one line of text squeezed into its room.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "ui_win32/widgets.h"

namespace toravell {

// WM_DRAWITEM of a picture button and of a tick box.
void drawPictureButton(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m);
void drawTickBox(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m);

// A tick box's glyph in `box`, themed where the system draws themes.
void drawTickGlyph(HWND hwnd, HDC dc, const RECT& box, bool ticked, bool disabled, bool pressed);

// One line of text, left-aligned and centred vertically in `r`, on `paper`. A text
// wider than `r` is drawn at its full width off the screen and squeezed into `r`,
// averaging columns, so its strokes keep their weight (a font narrowed by the
// system loses it). Returns the width the text takes on the screen.
int drawLine(HDC dc, HFONT font, const std::string& text, const RECT& r, COLORREF ink, COLORREF paper);

}  // namespace toravell
