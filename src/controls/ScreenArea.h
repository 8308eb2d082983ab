// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where windows may go: the work area of a screen (the screen less its
// panels), and a rectangle moved and shrunk to lie on it.
#include <functional>

#include <wx/gdicmn.h>

class wxWindow;

// The work area of the screen showing the window (the first screen without one).
wxRect WorkAreaOf(const wxWindow* window);
// The work area of the screen nearest to the rectangle's centre.
wxRect WorkAreaNear(const wxRect& rect);
// Whether any part of the rectangle lies on some screen.
bool OnSomeScreen(const wxRect& rect);
// The rectangle no larger than the area (nor smaller than minSize where the
// area allows) and moved as little as possible to lie wholly within it.
// Sizes and positions from a file may be anything: nothing here overflows.
wxRect FitOnArea(long long x, long long y, long long width, long long height, const wxRect& area,
                 const wxSize& minSize = wxSize(1, 1));
inline wxRect FitOnArea(const wxRect& r, const wxRect& area, const wxSize& minSize = wxSize(1, 1)) {
  return FitOnArea(r.x, r.y, r.width, r.height, area, minSize);
}

class wxTopLevelWindow;

// Keeps a top-level window where it was put, wholly on the work area, while
// the window manager maps and decorates it: for the first moments after it
// is shown, a placement that differs (the manager's own choice, or
// decorations that push its edge off the screen) is corrected. wanted gives
// the place (called each time, so it may depend on the size); without it the
// place the window has as it is shown is kept. waitForSize: a size
// below the window's minimum is the toolkit's before it has sized it, and is waited out.
// Nothing is held where the program cannot place its windows (Wayland).
void HoldPlaceWhenShown(wxTopLevelWindow* window, std::function<wxPoint()> wanted = {}, bool waitForSize = false);
