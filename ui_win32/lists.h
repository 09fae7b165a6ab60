// The two list kinds as owner-data list boxes (LBS_NODATA): the model is the one
// keeper of the items and their ticks, the native list knows only how many there
// are. Rows are drawn from the model, a change is copied by comparing revisions,
// and nothing is read back, so one event costs the same with ten items or a
// hundred thousand.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "ui_win32/widgets.h"

namespace toravell {

// The native style of both list kinds.
DWORD listStyle();

// Once created: the row height, and the list declared to hold strings (see lists.cpp).
void prepareList(Widget& w, const Metrics& m);

// Copies the item count when the items were replaced (the caret and the scroll
// position start over, as for new items) and redraws the rows shown when a tick
// changed. A hidden list is brought up to date when it shows.
void syncList(Widget& w);

// WM_DRAWITEM: row d.itemID, from the model.
void drawListItem(const Widget& w, const DRAWITEMSTRUCT& d, const Metrics& m);

// What a list box holding its own items would answer, from the model:
// LB_GETTEXTLEN, LB_GETTEXT and LB_GETITEMDATA (a tick list's item data is the
// tick, 1 or 0). False for any other message.
bool answerFromModel(const Widget& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The item whose tick box lies under a point of the list's client area, or -1.
int tickBoxAt(HWND list, POINT p, const Metrics& m);

// The row under a y of the list's client area, or -1.
int rowAt(HWND list, int y);

// Row k's text when the list cuts it at its right edge; empty when it fits.
std::string cutRowText(const Widget& w, HWND list, int k, const Metrics& m);
// What row k's tooltip shows: its text when cut, then the item's hint, if any.
std::string rowTipText(const Widget& w, HWND list, int k, const Metrics& m);

// The user's tick of item k: ticked or unticked in the model, its row redrawn.
void userTick(Widget& w, int k);

}  // namespace toravell
