// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A virtual list box of texts with an icon each (the extension filter list).
#include <string>
#include <string_view>
#include <vector>

#include <wx/bitmap.h>
#include <wx/vlbox.h>

class VrnGlyphVListBox : public wxVListBox {
public:
  static constexpr wxWindowID kId = 11349;

  VrnGlyphVListBox(wxWindow* parent, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  int AddRow(std::u16string_view text, const wxBitmap& bitmap = wxNullBitmap);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  std::u16string RowText(int row) const;
  void SetRowText(int row, std::u16string_view text);
  void SetRowBitmap(int row, const wxBitmap& bitmap);
  // The first row with exactly this text, or -1.
  int FindRow(std::u16string_view text) const;
  void DeleteRow(int row);
  void ClearRows();

  void SetGradientColours(const wxColour& initial, const wxColour& final);
  void SetSelectedTextColour(const wxColour& colour);

  // While frozen, redraw requests are ignored (for filling many rows).
  void FreezeRows() { frozen_ = true; }
  void ThawRows();
  bool IsFrozenRows() const { return frozen_; }

  bool SetFont(const wxFont& font) override;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

private:
  struct Row {
    std::u16string text;
    wxBitmap bitmap;
  };
  bool Valid(int row) const { return row >= 0 && row < RowCount(); }
  void Redraw();

  std::vector<Row> rows_;
  int textGap_ = 8;
  wxColour selectedText_{255, 255, 255};
  wxColour initial_{210, 210, 250};
  wxColour final_{100, 100, 140};
  bool frozen_ = false;
  int rowHeight_ = 0;
};
