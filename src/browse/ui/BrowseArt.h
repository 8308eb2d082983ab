// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small pictures of the browsing controls: icons from the desktop's icon
// theme where one fits, and the few variants we derive from them (a faded
// folder for hidden directories, marked folders for the special ones).
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>

namespace browseart {

inline constexpr int kIconSize = 16;

// Every picture is 16 x 16 logical pixels. At a scale above 1 (GDK_SCALE=2)
// it has scale times as many device pixels, taken from the theme at that
// size, and carries the scale so that wxDC::DrawBitmap draws it at 16 x 16.

// The first theme icon of names that exists; an invalid bitmap when the
// theme has none of them.
wxBitmap ThemeIcon(const std::vector<std::string>& names, double scale = 1.0);

// These fall back on a plain drawn picture when the theme has none.
wxBitmap Folder(double scale = 1.0);
wxBitmap OpenFolder(double scale = 1.0);
wxBitmap PathFolder(double scale = 1.0);
// Faded folders for hidden directories; the dark variant stays visible on dark backgrounds.
wxBitmap HiddenFolder(bool forDarkBackground, double scale = 1.0);
// A folder with a small mark in its corner, for the special directories.
wxBitmap MarkedFolder(bool pathRow, double scale = 1.0);
wxBitmap File(double scale = 1.0);

// A picture's logical size (its device pixels over its scale).
int LogicalWidth(const wxBitmap& bitmap);
int LogicalHeight(const wxBitmap& bitmap);

// Brightness class of a colour: 0 dark (grey below 85), 1 medium, 2 light (above 170).
int BrightnessClass(const wxColour& c);

}  // namespace browseart
