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

// The first theme icon of names that exists, at 16 x 16; a plain drawn
// picture when the theme has none of them.
wxBitmap ThemeIcon(const std::vector<std::string>& names);

wxBitmap Folder();
wxBitmap OpenFolder();
wxBitmap PathFolder();
// Faded folders for hidden directories; the dark variant stays visible on dark backgrounds.
wxBitmap HiddenFolder(bool forDarkBackground);
// A folder with a small mark in its corner, for the special directories.
wxBitmap MarkedFolder(bool pathRow);
wxBitmap File();

// Brightness class of a colour: 0 dark (grey below 85), 1 medium, 2 light (above 170).
int BrightnessClass(const wxColour& c);

}  // namespace browseart
