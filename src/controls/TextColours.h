// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text colours that read on the desktop theme in use. Where the program
// paints a background of its own (the white face of a message, a gradient),
// the text on it is the theme's colour, or the colour asked for, moved just
// far enough to reach the contrast of foundation/Contrast.h.
#include <wx/colour.h>

class wxCheckBox;
class wxWindow;

// The colour to write in on background: preferred when it reads there.
wxColour ReadableOn(const wxColour& background, const wxColour& preferred);
// The same on a gradient from `from` to `to`.
wxColour ReadableOn(const wxColour& from, const wxColour& to, const wxColour& preferred);

// The theme's text colour for windows and lists.
wxColour ThemeText();
// Whether the theme's lists and views have a dark background (a dark or
// inverse high-contrast theme).
bool ThemeIsDark();

// The background of a selected row in the toolkit's own lists and trees:
// the theme's selection colour, moved just far enough that the theme's
// selected-text colour, which those lists write on it, reads there. Without
// the keyboard focus the row is a shade nearer the list's own background,
// still readable. Some themes' selection colours do not reach the contrast
// (white on Adwaita's blue is 3.8:1).
wxColour ReadableSelection(bool focused);
// Has the toolkit's lists and trees paint their selected rows in
// ReadableSelection (once for the program; later calls do nothing).
void UseReadableSelections();

// Colours the label of a check box only: the toolkit's own colour setter
// would paint the tick in the same colour, unreadable on the theme's box.
void SetCheckBoxLabelColour(wxCheckBox* box, const wxColour& colour);
