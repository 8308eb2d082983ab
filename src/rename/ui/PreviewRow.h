// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the rename preview and the check list that shows them.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/vlbox.h>

#include "foundation/VrnStrW.h"
#include "rename/ClashCheck.h"
#include "rename/PreviewRow.h"

// A virtual list box whose rows carry a check mark. Rows are drawn by their
// new name, in the order they were added. Space toggles the current row, "+"
// checks it and "-" unchecks it; a click on the small box toggles it. Every
// change sends wxEVT_CHECKLISTBOX with the row index, unless the owner is
// changing all rows at once.
class PreviewCheckList : public wxVListBox {
public:
  static constexpr wxWindowID kId = 11025;

  PreviewCheckList(wxWindow* parent, wxWindowID id = kId, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);

  // Takes the row (checked); returns its index, or -1 for no row.
  std::int64_t AddRow(std::unique_ptr<PreviewRow> row);
  // Makes the rows added since the last call visible (one SetItemCount).
  void SyncRowCount();
  std::int64_t RowCount() const { return static_cast<std::int64_t>(rows_.size()); }
  const PreviewRow* RowAt(std::int64_t i) const;
  const RowName* OldNameAt(std::int64_t i) const;

  bool IsChecked(std::int64_t i) const;
  void Check(std::int64_t i, bool on);
  void Toggle(std::int64_t i);
  std::int64_t CheckedCount() const;
  // Sets every row without sending events, then repaints.
  void CheckAll(bool on);
  // Gives row i another new name and check mark, without sending events.
  void SetRow(std::int64_t i, std::u16string_view newName, bool checked);

  // The rows that clash (none known: empty); they are drawn with a warning
  // mark on a tinted background.
  void SetClashes(RowClashes clashes);
  // Row i's clash, or null when it has none.
  const RowClash* ClashAt(std::int64_t i) const { return clashes_.Find(i); }
  std::int64_t ClashCount() const { return clashes_.Count(); }

  void SetEventsSuppressed(bool on) { eventsSuppressed_ = on; }
  void SetGradientColours(const wxColour& initial, const wxColour& final);
  void SetSelectedTextColour(const wxColour& colour);
  bool SetFont(const wxFont& font) override;
  int RowHeight() const { return rowHeight_; }

  // The 14 x 14 box of a row's check mark, in client coordinates (row visible).
  wxRect CheckBoxRect(const wxRect& rowRect) const;

  // The row that shows the keyboard focus (the one the keys act on): the
  // current row, else the first; -1 while the list has no focus.
  int FocusRow() const;
  // The new name as a row shows it: control characters made visible, and
  // shortened with an ellipsis when wider than the row; full says whether
  // it fits (the tooltip then shows the whole name).
  wxString ShownText(std::int64_t i, bool* full = nullptr) const;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

private:
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void ApplyKey(int action);  // 0 none, 1 toggle, 2 check, 3 uncheck
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  int TextLeft(const wxRect& rowRect) const;
  wxString ShownText(std::int64_t i, wxDC& dc, bool* full = nullptr) const;
  void Changed(std::int64_t i);
  void MeasureRowHeight();

  // Rows in place (they never move as rows are added): a million rows are
  // not a million allocations.
  std::deque<PreviewRow> rows_;
  RowClashes clashes_;
  wxColour selectedText_;
  wxColour initial_;
  wxColour final_;
  int rowHeight_ = 18;
  bool eventsSuppressed_ = false;
  int tipRow_ = -1;
};
