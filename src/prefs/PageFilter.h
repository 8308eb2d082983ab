// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Filter": the extension filters of the candidate list, with add, edit,
// remove, default and reordering.
#include "prefs/PrefPage.h"

class VrnGlyphVListBox;
class wxButton;

class PageFilter : public PrefPage {
public:
  using PrefPage::PrefPage;
  void Build() override;
  void Fill() override;
  void Apply() override;
  void ColourLists(const colours::Scheme& scheme) override;

  enum { kAdd, kEdit, kRemove, kDefault, kUp, kDown, kButtonCount };
  VrnGlyphVListBox* List() const { return list_; }
  wxButton* Button(int which) const { return buttons_[which]; }

private:
  void AddFilter();
  void EditFilter();
  void RemoveFilter();
  void DefaultFilters();
  void MoveFilter(int step);
  void UpdateButtons();
  void AddRowWithIcon(const std::u16string& text);
  void SetRowIcon(int row);
  // The refusal message for a new or edited text, empty when it is accepted.
  // exceptRow: the row being edited, a duplicate of itself only unchanged.
  bool Refused(const std::u16string& text, const wxString& caption, const wxString& duplicateText,
               int exceptRow = -1);

  VrnGlyphVListBox* list_ = nullptr;
  wxButton* buttons_[kButtonCount] = {};
  int filledSelection_ = -1;
};
