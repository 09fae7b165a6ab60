// A design's font as FLTK draws it: the face to ask for, and its size on this
// screen.
#pragma once

#include "forms/controls.h"

namespace toravell {

// A design's font as FLTK draws it.
struct NativeFont {
    int face = 0;  // an Fl_Font
    int size = 0;
};

// The FLTK face for a font: the named family with DejaVu Sans Condensed, then
// DejaVu Sans, behind it. When the named family is missing, the size shrinks
// so the fallback's capitals stand as tall as the designed face's. The size
// is in screen pixels, scaled as the screen is.
NativeFont nativeFont(const Font& font);

}  // namespace toravell
