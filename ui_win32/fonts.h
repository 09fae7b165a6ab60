// The native fonts of the designs' fonts, made once each, and the same faces
// narrowed or made smaller where a text would not fit its room.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "forms/controls.h"
#include "ui_win32/widgets.h"

namespace toravell {

// The native font for a Font, made once and kept for the whole run.
HFONT nativeFont(const Font& font, const Metrics& m);
// The font narrowed, when needed, so each text fits in `room` pixels on one line:
// a caption is never cut, even when a wider face stands in for a missing one. For
// the group box, whose caption the system draws; the owner-drawn kinds squeeze
// theirs (drawLine), which keeps the strokes' weight.
HFONT fittingFont(const Font& font, const Metrics& m, const std::vector<std::string>& texts, int room);
// The font made smaller, down to two thirds, until each text fits in `room`: for
// the rich text box, which draws every face at its own width.
HFONT smallerToFit(const Font& font, const Metrics& m, const std::vector<std::string>& texts, int room);

}  // namespace toravell
