// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The painters every owner-drawn list and combo box of the program uses
// for its rows.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

class wxOwnerDrawnComboBox;
class wxWindow;

// The selection colours of the lists: white text on a blue-grey gradient.
inline const wxColour kDefaultSelectedText(255, 255, 255);
inline const wxColour kDefaultGradientInitial(210, 210, 250);
inline const wxColour kDefaultGradientFinal(100, 100, 140);

// Adds delta to each channel, clamped to 0..255.
wxColour ShiftBrightness(const wxColour& colour, int delta);

// Sets the text colour for a row and fills rect with its gradient; returns the
// gradient's start colour. White as initial or final colour means the default
// (210,210,250) / (100,100,140). A selected text colour of (15,0,0) asks for a
// colour contrasting with the foreground. plain: the grey top-to-bottom
// gradient of closed combo boxes instead of the tinted one.
wxColour DrawItemGradient(const wxColour& foreground, wxDC& dc, const wxRect& rect, bool selected, bool plain,
                          const wxColour& selectedText, wxColour initial, wxColour final);

// Writes one line of text at (x, y) on a row DrawItemGradient painted with
// the same arguments, in the text colour it set where that reads on the part
// of the gradient behind the text; otherwise in the nearest colour that does
// (the theme's light text on the pale gradient of a closed combo box). Where
// no one colour reads from end to end (a long name across the selection's
// dark-to-pale gradient), the text is light over the dark part and dark over
// the pale part. Leaves the colour of the text's start as the text colour.
void DrawRowText(wxDC& dc, const wxString& text, int x, int y, const wxRect& rect, bool selected, bool plain,
                 const wxColour& initial, const wxColour& final);

// Draws the check box of a check list row into box (14 x 14): a white square
// with a grey frame, or with a heavier violet frame and a blue dot when checked.
void DrawRowCheckBox(wxDC& dc, const wxRect& box, bool checked);

// Draws one row of an owner-drawn combo box. flags are the wxODCB_PAINTING_*
// flags of OnDrawItem. With bitmaps, the row of bitmapItem shows bitmap and
// any other row the wxBitmap* its client data points to (none when null).
void DrawComboItem(wxOwnerDrawnComboBox* combo, const wxBitmap* bitmap, wxDC& dc, const wxRect& rect, int item,
                   int flags, int bitmapItem, bool withBitmaps);

// Whether the keyboard focus is in window or in one of its children.
bool HasFocusWithin(const wxWindow* window);
