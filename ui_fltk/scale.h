// The screen's scale against the 96 dots per inch the designs are drawn at.
// FLTK 1.3 scales nothing itself, so every length, font size and picture of a
// design passes through here on its way to the screen. Standard library only,
// so the tests use it without a display.
#pragma once

#include <optional>
#include <string>

namespace toravell {

// Xft.dpi in the text of the X resources (the root window's RESOURCE_MANAGER).
std::optional<double> xftDpi(const std::string& resources);

// The scale for these settings: Xft.dpi when set, else GDK_SCALE, else the
// dots per inch the screen reports. It comes in the quarter steps Windows
// offers (125 %, 150 % ...), never below 1, so a screen that reports 100
// dots per inch draws as one of 96 does, and never above 8, so a broken
// setting (1e300, inf, nan) cannot make lengths overflow.
double scaleFor(std::optional<double> xftDpi, const char* gdkScale, double screenDpi);

// The scale in use; 1 until the display is opened.
double screenScale();
void setScreenScale(double scale);

// A design length in screen pixels.
int px(int designPixels);
// The screen length of the design span [from, from + length): spans that meet
// in the design still meet on the screen.
int pxSpan(int from, int length);

}  // namespace toravell
