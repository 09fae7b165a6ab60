// A window's design as data: one table row per control, read by Form's constructor.
// Headless: includes nothing but the standard library.
#pragma once

#include <optional>
#include <vector>

#include "forms/controls.h"

namespace toravell {

class Form;

// An event handler: a method of the form class, without arguments.
using EventMethod = void (Form::*)();

// Lets a design table name a handler of its own form class.
template <class F>
EventMethod on(void (F::*method)()) {
    return static_cast<EventMethod>(method);
}

struct MenuDesign {
    const char* name = "";
    const char* caption = "";
    std::vector<MenuDesign> items;
    EventMethod onClick = nullptr;
    const char* shortcut = "";  // as "Ctrl+A"
};

struct ControlDesign {
    const char* name = "";
    ControlKind kind = ControlKind::Label;
    const char* parent = "";  // a group box of the same form; empty: the form itself
    Rect bounds;
    const char* text = "";  // caption, edit text, or the rich text's lines joined by '\n'
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    int tabOrder = -1;  // -1: takes no focus
    const char* hint = "";
    const char* picture = "";
    int itemHeight = 16;
    std::optional<Font> font;  // none: the form's font
    EventMethod onClick = nullptr;
    std::vector<MenuDesign> contextMenu;
    bool cancel = false;   // Escape clicks it
    bool showEnd = false;  // an edit too narrow for its text shows the end
    Anchors anchors;
};

struct BorderIcons {
    bool systemMenu = true;
    bool minimize = true;
    bool maximize = true;
};

enum class FormPosition {
    Designed,        // at left, top (design pixels, scaled as the rest)
    MainFormCenter,  // centred over the main form wherever it is, on the screen
};

struct FormDesign {
    const char* name = "";
    const char* caption = "";
    int left = 0;
    int top = 0;
    FormPosition position = FormPosition::Designed;
    int clientWidth = 0;  // the client area below the menu bar, as the window opens
    int clientHeight = 0;
    // The user may make it larger (never smaller), maximising included; its
    // controls follow their anchors.
    bool sizeable = false;
    BorderIcons borderIcons;
    Font font;
    std::vector<MenuDesign> menu;
    std::vector<ControlDesign> controls;  // in creation order
    EventMethod onCreate = nullptr;
};

}  // namespace toravell
