// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extension filter box under the candidate list: each row is a filter
// ("*" or "htm;html") with the icon of its first extension; picking a row
// applies it to the candidate list at once.
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/odcombo.h>

class VrnFileListViewABC;

class VrnFilterComboBox : public wxOwnerDrawnComboBox {
public:
  VrnFilterComboBox() = default;
  bool Create(wxWindow* parent, unsigned char messageFlag, VrnFileListViewABC* candidateList,
              wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // Applies the filter of row to the candidate list. Not forced, a filter
  // equal to the active one (ignoring case) does not reload.
  void ApplyFilter(int row, bool force);
  // One row per filter text, in order.
  void FillFilters(const std::vector<std::u16string>& filters);
  // The default filters, the first selected and applied.
  void ResetFilters();
  // Recomputes each row's icon from its first extension.
  void SetRowIcons();
  std::vector<std::u16string> Filters() const;
  void LinkFileList(VrnFileListViewABC* list) { list_ = list; }

  // The default set, in order (also what the preferences restore).
  static std::vector<std::u16string> DefaultFilters();

  bool SetFont(const wxFont& font) override;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;

private:
  VrnFileListViewABC* list_ = nullptr;
  unsigned char messageFlag_ = 0;
  std::u16string applying_;   // the row text being applied
  std::u16string inForce_;    // the row text last applied
  std::u16string patterns_;   // the pattern list built from it
  std::vector<std::unique_ptr<wxBitmap>> icons_;  // one per row; rows point at them
  int rowHeight_ = 20;
};
