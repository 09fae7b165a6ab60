// One native control per control kind of forms/: creating it and copying the
// model's state onto it, only what changed since the last copy. The owner-drawn
// kinds draw in drawing.cpp, the lists are in lists.cpp, the fonts in fonts.cpp
// and the fit of their texts in text_fit.cpp. Decides nothing about the program.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/controls.h"

namespace toravell {

// Designs are in pixels at 96 dots per inch; the screen has its own.
struct Metrics {
    int dpi = 96;
    int px(int designPixels) const { return MulDiv(designPixels, dpi, 96); }
};

// The system's dots per inch, read once (the manifest declares the program aware of it).
Metrics screenMetrics();

// A control's place on its form in device pixels: a group box's children are placed
// relative to the group box, as in the designer, but live on the form's window.
// `grown` is how much larger than designed the form's client area is: the
// control follows its anchors.
RECT placeOnForm(const Control& control, const Metrics& m, SIZE grown = {});

// A control's native window and what was last copied onto it.
struct Widget {
    explicit Widget(Control& c) : model(c) {}
    Control& model;
    HWND hwnd = nullptr;
    int id = 0;

    bool synced = false;  // nothing copied yet: the first sync copies everything
    bool shown = false;
    bool enabled = true;
    RECT place{};
    HFONT font = nullptr;
    std::string text;  // caption or edit text
    bool checked = false;
    bool readOnly = false;
    // A list's items as last copied: the model's revisions (its items stay in the model).
    bool listed = false;
    std::uint64_t revision = 0;
    std::uint64_t tickRevision = 0;
    std::vector<std::string> lines;
    std::string picture;
    int progress = -1;  // a progress bar's position, in thousandths, as last set

    // The font (narrowed or made smaller to fit) and a label's size, with what
    // they were worked out from.
    struct Fit {
        HFONT font = nullptr;
        SIZE size{};
        Font designFont;
        Rect bounds;
        std::vector<std::string> texts;
    } fit;
};

// Creates the native control, hidden, as a child of the form's window.
void createWidget(Widget& w, HWND form, const Metrics& m);

// Copies the model's state onto the native control, placed for a client area
// `grown` larger than designed.
void syncWidget(Widget& w, const Metrics& m, SIZE grown = {});

// Whether it can take the keyboard focus now: shown, enabled, in the tab order.
bool canFocus(const Widget& w);

}  // namespace toravell
