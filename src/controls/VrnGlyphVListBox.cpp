// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnGlyphVListBox.h"

#include <cmath>

#include <wx/dc.h>

#include "controls/ItemPainters.h"
#include "controls/WxText.h"

VrnGlyphVListBox::VrnGlyphVListBox(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxVListBox(parent, kId, pos, size, wxBORDER_NONE, "wxVListBox") {
  SetBackgroundColour(initial_);
  // A 16-pixel character height gives a row of 2 + 16 + 4 = 22.
  rowHeight_ = 2 + GetCharHeight() + 4;
}

bool VrnGlyphVListBox::SetFont(const wxFont& font) {
  const bool changed = wxVListBox::SetFont(font);
  rowHeight_ = 2 + GetCharHeight() + 4;
  Redraw();
  return changed;
}

void VrnGlyphVListBox::Redraw() {
  // Every redraw except ThawRows goes through this check, so nothing is repainted while frozen.
  if (!frozen_) RefreshAll();
}

void VrnGlyphVListBox::ThawRows() {
  frozen_ = false;
  // The count is published here because AddRow leaves it alone while frozen.
  SetItemCount(rows_.size());
  RefreshAll();
}

int VrnGlyphVListBox::AddRow(std::u16string_view text, const wxBitmap& bitmap) {
  rows_.push_back({std::u16string(text), bitmap});
  // While frozen the base list does not see the new rows until ThawRows.
  if (!frozen_) SetItemCount(rows_.size());
  return RowCount() - 1;
}

std::u16string VrnGlyphVListBox::RowText(int row) const { return Valid(row) ? rows_[row].text : std::u16string(); }

void VrnGlyphVListBox::SetRowText(int row, std::u16string_view text) {
  if (!Valid(row)) return;
  rows_[row].text = text;
  Redraw();
}

void VrnGlyphVListBox::SetRowBitmap(int row, const wxBitmap& bitmap) {
  if (!Valid(row)) return;
  rows_[row].bitmap = bitmap;
  Redraw();
}

int VrnGlyphVListBox::FindRow(std::u16string_view text) const {
  // The match is exact and case-sensitive.
  for (int i = 0; i < RowCount(); ++i)
    if (rows_[i].text == text) return i;
  return -1;
}

void VrnGlyphVListBox::DeleteRow(int row) {
  if (!Valid(row)) return;
  rows_.erase(rows_.begin() + row);
  // The selection must not point past the end.
  if (GetSelection() >= RowCount()) SetSelection(RowCount() - 1);
  SetItemCount(rows_.size());
  Redraw();
}

void VrnGlyphVListBox::ClearRows() {
  rows_.clear();
  wxVListBox::Clear();
}

void VrnGlyphVListBox::SetGradientColours(const wxColour& initial, const wxColour& final) {
  SetBackgroundColour(initial);
  if (initial != initial_ || final != final_) {
    initial_ = initial;
    final_ = final;
    Redraw();
  }
}

void VrnGlyphVListBox::SetSelectedTextColour(const wxColour& colour) {
  if (colour == selectedText_) return;
  selectedText_ = colour;
  Redraw();
}

wxCoord VrnGlyphVListBox::OnMeasureItem(size_t) const { return rowHeight_; }

void VrnGlyphVListBox::OnDrawBackground(wxDC&, const wxRect&, size_t) const {
  // OnDrawItem paints the whole row.
}

void VrnGlyphVListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  if (n >= rows_.size()) return;
  const Row& row = rows_[n];
  dc.SetFont(GetFont());
  DrawItemGradient(GetForegroundColour(), dc, rect, IsSelected(n), false, selectedText_, initial_, final_);
  int x = rect.x;
  if (row.bitmap.IsOk()) {
    // A picture made for a larger scale takes its logical size.
    const int height = static_cast<int>(std::lround(row.bitmap.GetLogicalHeight()));
    dc.DrawBitmap(row.bitmap, rect.x, rect.y + (rect.height - height) / 2, true);
    // The text starts after the picture's logical width, not its device width.
    x += static_cast<int>(std::lround(row.bitmap.GetLogicalWidth()));
  }
  const wxString text = ToWx(row.text);
  const int textHeight = text.empty() ? -1 : dc.GetTextExtent(text).y;
  dc.SetBackgroundMode(wxTRANSPARENT);
  // The text sits textGap_ (8) pixels after the picture, a quarter of the spare height down, on a
  // gradient spanning the whole row.
  DrawRowText(dc, text, x + textGap_, rect.y + (rect.height - textHeight) / 4, rect, IsSelected(n), false, initial_,
              final_);
}
