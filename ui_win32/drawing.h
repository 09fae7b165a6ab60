// Owner drawing: the push buttons (caption or picture), the tick box, the tick
// glyph it shares with the tick list's rows, and one line of text squeezed into
// its room.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "ui_win32/widgets.h"

namespace toravell {

// WM_DRAWITEM of a push button, a picture button and a tick box.
void drawButton(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m);
void drawPictureButton(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m);
void drawTickBox(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m);

// A tick box's glyph in `box`, themed where the system draws themes.
void drawTickGlyph(HWND hwnd, HDC dc, const RECT& box, bool ticked, bool disabled, bool pressed);

enum class Align { Left, Centre };

// One line of text in `r`, centred vertically, over what is drawn there. A text
// wider than `r` is drawn at its full width off the screen and squeezed into `r`,
// averaging columns, so its strokes keep their weight (a face narrowed by the
// system loses it). Returns the part of `r` the text takes.
RECT drawLine(HDC dc, HFONT font, const std::string& text, const RECT& r, COLORREF ink, Align align);

}  // namespace toravell
