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

// The part of a work area a window's frame may take. At a scale above 100 %
// the window manager's borders may be narrower than one logical pixel (one
// device pixel at 200 %); they count as none in the toolkit's logical sizes,
// so a window as large as the area would stick out by them. The area less
// one logical pixel on each side holds the frame whole.
wxRect FrameArea(const wxWindow* window, const wxRect& area);

// Lowers a window's least size to the work area where it is larger: a window
// laid out for a larger screen, or at a larger scale (GDK_SCALE=2 halves the
// logical screen), still fits wholly on the screen. True when it was lowered.
bool CapMinSizeToArea(wxTopLevelWindow* window, const wxRect& area);

// Keeps a top-level window where it was put, wholly on the work area, while
// the window manager maps and decorates it: for the first moments after it
// is shown, a placement that differs (the manager's own choice, or
// decorations that push its edge off the screen) is corrected, and a window
// larger than the work area shrinks to it (its least size too). wanted gives
// the place (called each time, so it may depend on the size); without it the
// place the window has as it is shown is kept. waitForSize: a size
// below the window's minimum is the toolkit's before it has sized it, and is waited out.
// Nothing is held where the program cannot place its windows (Wayland).
void HoldPlaceWhenShown(wxTopLevelWindow* window, std::function<wxPoint()> wanted = {}, bool waitForSize = false);
