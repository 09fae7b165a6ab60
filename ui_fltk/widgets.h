// Per control kind: the FLTK widget that shows a control, and the copy of the
// control's state onto it. A native event copies the widget's tick or text into
// the control and hands the control's handler to `Dispatch`; nothing else happens here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/controls.h"

class Fl_Widget;

namespace toravell {

// Runs one handler of the model for a native event, then brings every window
// up to date.
using Dispatch = std::function<void(const Handler&)>;

// Where a control's widget goes, in the window's coordinates and screen pixels.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int rightLimit = 0;  // the parent's right edge: text that grows stops there
};

// How a control's text fits it as drawn, in screen pixels: the width the text
// needs and the width it has (the most it may grow to), and its font's size
// against the design's. Text that is laid out in lines also has a height.
struct TextFit {
    int needed = 0;
    int room = 0;
    int size = 0;
    int designSize = 0;
    int neededHeight = 0;  // 0: one line, which always has its height
    int roomHeight = 0;
};

class ControlWidget {
public:
    virtual ~ControlWidget() = default;
    virtual Fl_Widget& widget() = 0;
    // Copies the control's state onto the widget; costs little when nothing changed.
    virtual void sync() = 0;
    // Applies fonts and fits text to them, once startTextLayout() has run.
    virtual void layoutText() = 0;
    // How the text it draws fits, once laid out; nothing for a control that
    // draws no text (a picture button names itself without drawing it).
    virtual std::optional<TextFit> textFit() const { return std::nullopt; }
};

// Fonts open only when a window is first about to be painted: opening them
// (fontconfig's start-up) costs more than everything else before the main
// window shows. Until then, sync() leaves fonts and text sizes alone.
void startTextLayout();

// Creates the widget of a control in the FLTK group being built.
std::unique_ptr<ControlWidget> createControlWidget(Control& control, const Placement& place, Dispatch dispatch);

// A caption as FLTK's label text: its "@" drawn as itself, not as a symbol.
std::string labelText(const std::string& caption);

}  // namespace toravell
