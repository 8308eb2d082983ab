// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A virtual list box whose rows carry a check mark (the rename preview, the
// double-click action list). In radio mode at most one row is checked and
// round glyphs replace the drawn check box. Changes made by the user (Space,
// + and -, a click on the box) send wxEVT_CHECKLISTBOX with the row index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/vlbox.h>

// The keys of a check list, shared by every list whose rows carry a check
// mark so that they cannot drift apart: Space toggles, "+" (typed, or the
// keypad's) checks, "-" (typed, or the keypad's) unchecks.
namespace checklistkeys {
enum class Action { None, Toggle, Check, Uncheck };
// For wxEVT_KEY_DOWN: Space, "+" where it has a key of its own, the keypad's
// + and -, and "-".
Action OnKeyDown(const wxKeyEvent& event);
// For wxEVT_CHAR: "+", which most layouts type with Shift.
Action OnChar(const wxKeyEvent& event);
}  // namespace checklistkeys

class VrnCheckListBox : public wxVListBox {
public:
  // Throws std::runtime_error("Something went wrong with the glyphs!") when
  // radio mode is asked for and its pictures cannot be loaded.
  VrnCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, bool radioMode = false);

  // Adds an unchecked row; returns its index.
  int AddRow(std::u16string_view text, const wxBitmap& bitmap = wxNullBitmap, std::uintptr_t data = 0);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  std::u16string RowText(int row) const;
  void SetRowText(int row, std::u16string_view text);
  // A free value for the owner (a link to the row's record).
  std::uintptr_t RowData(int row) const;
  void SetRowBitmap(int row, const wxBitmap& bitmap);
  void DeleteRow(int row);
  void ClearRows();

  bool IsChecked(int row) const;
  // Programmatic changes send no event; in radio mode checking a row
  // unchecks the others.
  void Check(int row, bool state = true);
  void Toggle(int row);
  int CheckedCount() const;
  // The checked rows in order; in radio mode only the first.
  std::vector<int> CheckedRows() const;
  bool IsRadioMode() const { return radio_; }

  void SetGradientColours(const wxColour& initial, const wxColour& final);
  void SetSelectedTextColour(const wxColour& colour);
  void SuppressEvents(bool on) { eventsSuppressed_ = on; }

  // The 14 x 14 box a click toggles, for a row rectangle.
  static wxRect CheckBoxArea(const wxRect& row);

  bool SetFont(const wxFont& font) override;

  // The radio glyph drawn for a checked or unchecked row, at the window's scale.
  const wxBitmap& RadioGlyph(bool checked) const { return checked ? glyphOn_ : glyphOff_; }

  // The width the widest row is drawn in: check box, picture and text, a
  // checked radio row in bold.
  int WidestRow() const;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

private:
  struct Row {
    std::u16string text;
    bool checked = false;
    wxBitmap bitmap;
    std::uintptr_t data = 0;
  };

  bool Valid(int row) const { return row >= 0 && row < RowCount(); }
  // A change the user made: applied, redrawn and reported.
  void UserSet(int row, bool state);
  void Notify(int row);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void ApplyKey(int action);  // 0 toggle, 1 check, -1 uncheck
  std::vector<int> SelectedRows() const;

  std::vector<Row> rows_;
  bool radio_ = false;
  // The radio glyphs as drawn (for the window's scale) and their pictures.
  wxBitmap glyphOn_, glyphOff_;
  wxBitmapBundle glyphOnArt_, glyphOffArt_;
  void PickGlyphs();
  wxColour selectedText_{255, 255, 255};
  wxColour initial_{210, 210, 250};
  wxColour final_{100, 100, 140};
  int rowHeight_ = 18;
  bool eventsSuppressed_ = false;
};
