// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ItemPainters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <wx/odcombo.h>
#include <wx/renderer.h>

#include "controls/TextColours.h"
#include "foundation/ColourMath.h"
#include "foundation/Contrast.h"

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

namespace {

struct RowGradient {
  wxColour start, end;
  wxDirection direction = wxRIGHT;
};

RowGradient GradientOf(bool selected, bool plain, wxColour initial, wxColour final) {
  const wxColour white(255, 255, 255);
  if (initial == white) initial = kDefaultGradientInitial;
  if (final == white) final = kDefaultGradientFinal;
  if (selected) return {ShiftBrightness(final, -26), ShiftBrightness(initial, -10), wxRIGHT};
  if (plain) return {wxColour(250, 250, 250), wxColour(202, 202, 202), wxDOWN};
  return {ShiftBrightness(initial, 16), ShiftBrightness(final, 16), wxRIGHT};
}

// The gradient's colour at a fraction of its way, as the toolkit's linear fill paints it.
wxColour Along(const RowGradient& g, double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  auto mix = [fraction](int a, int b) { return static_cast<unsigned char>(std::lround(a + (b - a) * fraction)); };
  return wxColour(mix(g.start.Red(), g.end.Red()), mix(g.start.Green(), g.end.Green()),
                  mix(g.start.Blue(), g.end.Blue()));
}

}  // namespace

wxColour DrawItemGradient(const wxColour& foreground, wxDC& dc, const wxRect& rect, bool selected, bool plain,
                          const wxColour& selectedText, wxColour initial, wxColour final) {
  const RowGradient g = GradientOf(selected, plain, initial, final);
  if (selected) {
    wxColour text = selectedText;
    if (selectedText == wxColour(15, 0, 0)) {
      auto contrast = [](int channel) { return static_cast<unsigned char>(channel > 128 ? 0 : 255); };
      text = wxColour(contrast(foreground.Red()), contrast(foreground.Green()), contrast(foreground.Blue()));
    }
    dc.SetTextForeground(text);
  } else {
    dc.SetTextForeground(foreground);
  }
  dc.GradientFillLinear(rect, g.start, g.end, g.direction);
  return g.start;
}

void DrawRowText(wxDC& dc, const wxString& text, int x, int y, const wxRect& rect, bool selected, bool plain,
                 const wxColour& initial, const wxColour& final) {
  const RowGradient g = GradientOf(selected, plain, initial, final);
  const wxColour wanted = dc.GetTextForeground();
  const int width = text.empty() ? 0 : dc.GetTextExtent(text).x;
  if (g.direction != wxRIGHT || rect.width <= 1 || width == 0) {
    dc.SetTextForeground(ReadableOn(g.start, g.end, wanted));
    dc.DrawText(text, x, y);
    return;
  }
  auto at = [&](int px) { return Along(g, static_cast<double>(px - rect.x) / (rect.width - 1)); };
  const wxColour left = at(x), right = at(x + width);
  const wxColour whole = ReadableOn(left, right, wanted);
  if (ContrastOnGradient(whole.GetRGB(), left.GetRGB(), right.GetRGB()) >= kMinTextContrast) {
    dc.SetTextForeground(whole);
    dc.DrawText(text, x, y);
    return;
  }
  // No one colour reads from end to end: the text changes colour where the
  // gradient passes the lightness at which light and dark text read alike,
  // so every part of it reads on what is behind it.
  const bool darkStart = IsDarkColour(left.GetRGB());
  int split = x + 1;
  while (split < x + width && IsDarkColour(at(split).GetRGB()) == darkStart) ++split;
  const wxColour first = ReadableOn(left, at(split - 1), wanted), second = ReadableOn(at(split), right, wanted);
  {
    wxDCClipper clip(dc, wxRect(x, rect.y, split - x, rect.height));
    dc.SetTextForeground(first);
    dc.DrawText(text, x, y);
  }
  {
    wxDCClipper clip(dc, wxRect(split, rect.y, x + width - split + 1, rect.height));
    dc.SetTextForeground(second);
    dc.DrawText(text, x, y);
  }
  dc.SetTextForeground(first);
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
      // A picture made for a larger scale takes its logical size.
      const int width = static_cast<int>(std::lround(shown->GetLogicalWidth()));
      const int height = static_cast<int>(std::lround(shown->GetLogicalHeight()));
      const int y = (2 * rect.y + rect.height - height - 1) / 2;
      dc.DrawBitmap(*shown, rect.x + 8, y, true);
      x = rect.x + 8 + width + 6;
    }
  }
  const int textHeight = text.empty() ? -1 : dc.GetTextExtent(text).y;
  dc.SetBackgroundMode(wxTRANSPARENT);
  // List rows are barely taller than their text; the closed box is as tall
  // as the theme's entry, and the text is centred there so it does not sit
  // on the top edge.
  const int offset = (flags & wxODCB_PAINTING_CONTROL) ? (rect.height - textHeight) / 2 : (rect.height - textHeight) / 4;
  if (combo->IsEnabled()) {
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
    DrawRowText(dc, text, x, rect.y + offset, rect, selected, true, kDefaultGradientInitial, kDefaultGradientFinal);
  } else {
    dc.DrawText(text, x, rect.y + offset);
  }
  // The closed box with the keyboard focus says so, as a native one does.
  if ((flags & wxODCB_PAINTING_CONTROL) && HasFocusWithin(combo))
    wxRendererNative::Get().DrawFocusRect(combo, dc, wxRect(rect).Deflate(2));
}

bool HasFocusWithin(const wxWindow* window) {
  for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w == window) return true;
  return false;
}
