// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history combo box: most recent text first, limited to a maximum count,
// rows painted by DrawComboItem.
#include <string>
#include <string_view>
#include <vector>

#include <wx/odcombo.h>

class VrnStringsWABC;

class VrnGradComboBox : public wxOwnerDrawnComboBox {
public:
  // A style without wxCB_READONLY makes an editable box that records texts
  // confirmed with Enter.
  VrnGradComboBox(wxWindow* parent, wxWindowID id, long style = 0, const wxSize& size = wxDefaultSize);

  // Puts text at the top (removing an equal entry, ignoring case, and the
  // oldest entry when the box is full) and selects it. Returns its position,
  // or -1 when the box is read-only, the text empty, or nothing changed.
  int AddToHistory(std::u16string_view text);

  // A count below 1 means no limit.
  void SetMaxCount(int count);
  int MaxCount() const { return maxCount_; }
  bool IsEditable() const override { return editable_; }

  // Replaces the items (and clears the text).
  void FillFromList(const std::vector<std::u16string>* list, bool selectFirst);
  void FillFromList(VrnStringsWABC* list, bool selectFirst);
  // One item per non-empty line (LF, optionally after CR).
  void FillFromText(std::u16string_view text, bool selectFirst);
  // All items, in order, each followed by CR LF. The text lives until the
  // next call.
  const std::u16string& JoinItems();

  // The item texts as the program's text.
  std::vector<std::u16string> Items() const;

  int ItemHeight() const { return itemHeight_; }

  bool SetFont(const wxFont& font) override;
  void SetWindowStyleFlag(long style) override;

protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;

private:
  int BoxHeight() const;
  void OnTextEnter(wxCommandEvent& event);

  std::vector<std::u16string> list_;  // the box's own list for import and export
  std::u16string joined_;
  int maxCount_ = 50;
  bool editable_ = true;
  int itemHeight_ = 0;
};
