// Picture ids of forms/ ("install", "exit", ...) to the bitmaps linked into the
// program as resources, their drawing on a button, and the application icon.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "ui_win32/widgets.h"

namespace toravell {

// The picture's bitmap, loaded once; null for an id the program does not link.
HBITMAP pictureBitmap(const std::string& id);
// The same picture greyed, for a disabled button; made once.
HBITMAP disabledPictureBitmap(const std::string& id);

// Draws the picture centred in `box` (moved by `offset`), scaled to the screen's
// dots per inch, with the colour of its bottom-left pixel left transparent; nothing
// of it falls outside `box`.
void drawPicture(HDC dc, HBITMAP picture, const RECT& box, POINT offset, const Metrics& m);

// The application icon at a size in pixels (SM_CXICON, SM_CXSMICON).
HICON applicationIcon(int size);

}  // namespace toravell
