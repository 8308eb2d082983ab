// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lengths laid down for text of the usual size (a 10-point font at 96 dots
// per inch) grow with the text the user has chosen: a larger font, or the
// desktop's text scaling (GDK_DPI_SCALE, Xft.dpi).
class wxWindow;

// How many times larger than the usual size the window's text is drawn; never
// below 1, so a small font keeps the sizes made for the usual one.
double TextScale(const wxWindow* window);

// Pixels meant for text of the usual size, grown with the window's text.
int TextScaled(const wxWindow* window, int pixels);

// Makes a shown one-line text box at least as high as GTK draws it: the
// toolkit's own estimate counts the font but not the theme's padding, and
// keeps to the height of the usual text size. (GTK tells nothing of a
// hidden box: call it again once the box is shown.)
void KeepThemeHeight(wxWindow* textBox);
