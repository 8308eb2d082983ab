// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ItemPainters.h"

#include <cstdint>

#include <wx/odcombo.h>

#include "foundation/ColourMath.h"

wxColour ShiftBrightness(const wxColour& colour, int delta) {
  // wxColour's RGB value is the program's 0x00BBGGRR form.
  const std::uint32_t shifted = AdjustBrightness(static_cast<std::uint32_t>(colour.GetRGB()), delta);
  return wxColour(static_cast<unsigned long>(shifted));
}

void DrawRowCheckBox(wxDC& dc, const wxRect& box, bool checked) {
  const wxColour checkedPen(120, 110, 160);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(checked ? wxPen(checkedPen, 2) : wxPen(wxColour(128, 128, 128), 1));
  dc.DrawRectangle(box);
  if (checked) {
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.SetPen(wxPen(checkedPen, 1));
    dc.DrawRectangle(box.x + 4, box.y + 4, 4, 4);
  }
}

wxColour DrawItemGradient(const wxColour& foreground, wxDC& dc, const wxRect& rect, bool selected, bool plain,
                          const wxColour& selectedText, wxColour initial, wxColour final) {
  const wxColour white(255, 255, 255);
  if (initial == white) initial = kDefaultGradientInitial;
  if (final == white) final = kDefaultGradientFinal;

  wxColour start, end;
  wxDirection direction = wxRIGHT;
  if (selected) {
    wxColour text = selectedText;
    if (selectedText == wxColour(15, 0, 0)) {
      auto contrast = [](int channel) { return static_cast<unsigned char>(channel > 128 ? 0 : 255); };
      text = wxColour(contrast(foreground.Red()), contrast(foreground.Green()), contrast(foreground.Blue()));
    }
    dc.SetTextForeground(text);
    start = ShiftBrightness(final, -26);
    end = ShiftBrightness(initial, -10);
  } else {
    dc.SetTextForeground(foreground);
    if (plain) {
      start = wxColour(250, 250, 250);
      end = wxColour(202, 202, 202);
      direction = wxDOWN;
    } else {
      start = ShiftBrightness(initial, 16);
      end = ShiftBrightness(final, 16);
    }
  }
  dc.GradientFillLinear(rect, start, end, direction);
  return start;
}

void DrawComboItem(wxOwnerDrawnComboBox* combo, const wxBitmap* bitmap, wxDC& dc, const wxRect& rect, int item,
                   int flags, int bitmapItem, bool withBitmaps) {
  if (!combo || item < 0 || item >= static_cast<int>(combo->GetCount())) return;
  const wxString text = combo->GetString(item);
  dc.SetFont(combo->GetFont());

  if (combo->IsEnabled()) {
    // Only a selected row of the open list is blue; the closed box is plain.
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
    DrawItemGradient(combo->GetForegroundColour(), dc, rect, selected, true, kDefaultSelectedText,
                     kDefaultGradientInitial, kDefaultGradientFinal);
  } else {
    dc.SetBrush(wxBrush(wxColour(224, 224, 224)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    dc.SetTextForeground(wxColour(128, 128, 128));
  }

  int x = rect.x + 14;
  if (withBitmaps) {
    const wxBitmap* shown = bitmap;
    if (item != bitmapItem)
      shown = combo->HasClientUntypedData() ? static_cast<const wxBitmap*>(combo->GetClientData(item)) : nullptr;
    if (shown && shown->IsOk()) {
      const int y = (2 * rect.y + rect.height - shown->GetHeight() - 1) / 2;
      dc.DrawBitmap(*shown, rect.x + 8, y, true);
      x = rect.x + 8 + shown->GetWidth() + 6;
    }
  }
  const int textHeight = text.empty() ? -1 : dc.GetTextExtent(text).y;
  dc.SetBackgroundMode(wxTRANSPARENT);
  // List rows are barely taller than their text; the closed box is as tall
  // as the theme's entry, and the text is centred there so it does not sit
  // on the top edge.
  const int offset = (flags & wxODCB_PAINTING_CONTROL) ? (rect.height - textHeight) / 2 : (rect.height - textHeight) / 4;
  dc.DrawText(text, x, rect.y + offset);
}
