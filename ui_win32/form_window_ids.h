// The ids a form's window gives its controls, its menu items, its own message
// and its timer, shared by the files that make and read them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace toravell {

constexpr int kFirstControlId = 100;  // above IDOK and IDCANCEL, which the dialog manager sends
constexpr UINT kFirstMenuId = 1000;
// A click on a tick list, posted so its handler runs once the list has let go of the mouse.
constexpr UINT kTickListClicked = WM_APP + 1;
// Fires once the window is up: a timer comes after the window's first paint.
constexpr UINT_PTR kTooltipTimer = 1;

}  // namespace toravell
