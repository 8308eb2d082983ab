// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rename mode notebook: the pages "Common", "Sequential" and
// "Conditional 1", with the From and To boxes that move to whichever page is
// shown, and the rules that tie the pages to the scope and range lists of the
// rename panel.
#include <functional>
#include <string>
#include <vector>
#include <wx/notebook.h>

#include "foundation/FrameOptions.h"

class RenamePanel;
class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class VrnGradComboBox;
class wxSpinCtrl;
class wxStaticText;

namespace modebookids {
inline constexpr int kNotebook = 4130;
inline constexpr int kFirstPage = 4130;
}  // namespace modebookids

class ModeNotebook : public wxNotebook {
public:
  // ints holds the remembered positions and page values; it must outlive the notebook.
  ModeNotebook(wxWindow* parent, OptionInts& ints, bool gradientButtons);

  // Connects the rename panel, selects the stored page with its controls and
  // restores the current scope and range positions, then starts following
  // page changes.
  void Start(RenamePanel* panel, bool alwaysCustomDigits);
  // Stops reacting to page changes and text edits (the window is closing).
  void Stop();
  // Writes the positions, the page and the values of the pages built so far into ints.
  void StoreState() const;

  int Mode() const { return GetSelection() < 0 ? 0 : GetSelection(); }
  VrnGradComboBox* FromBox() const { return from_; }
  VrnGradComboBox* ToBox() const { return to_; }
  wxButton* SwapButton() const { return swap_; }
  wxString FromText() const;
  wxString ToText() const;
  void SetTexts(const wxString& from, const wxString& to);

  void Swap();
  void ClearTexts();

  // "Regular expression" and "Match Case", beside From (Common and Sequential).
  bool UseRegex() const;
  bool MatchCase() const;
  void SetFindOptions(bool regex, bool matchCase);
  wxCheckBox* RegexBox() const { return regex_; }
  wxCheckBox* MatchCaseBox() const { return matchCase_; }

  // Sequential page values (defaults while the page was never built).
  int StartNumber() const;
  int Increment() const;
  int HowPosition() const;
  bool LeadingZeros() const;
  // Conditional 1 page values.
  int ConditionalPlace() const;
  int FromIndex() const;
  int CharCount() const;
  wxCheckBox* LeadingZerosBox() const { return lz_; }
  wxSpinCtrl* FromIndexSpin() const { return indexSpin_; }
  wxChoice* PlaceList() const { return place_; }

  // "Always Use Custom Digits": "LZ" checked and disabled while on; enabled
  // again, keeping its state, when switched off.
  void SetAlwaysCustomDigits(bool on);

  // The history lists of the From and To boxes, most recent first.
  std::vector<std::u16string> History(bool from) const;
  void SetHistory(bool from, const std::vector<std::u16string>& items);
  // Records both texts at the top of their histories (after a run).
  void AddTextsToHistories();
  // capacity below 1: no limit.
  void SetHistoryCapacity(int capacity);

  // Called with true when From or To holds text, after every change.
  std::function<void(bool)> onTextsPresent;
  // Called when a page built later needed a larger least size than the
  // notebook had; without it the parent is laid out again.
  std::function<void()> onLeastSizeGrown;

  // The width that shows every tab whole, side by side.
  int TabsWidth() const;

private:
  void GreyLeadingZerosBox();
  void BuildSequentialControls();
  void BuildConditionalControls();
  void LayoutPage(int page);
  void UpdateEnabledStates();
  void UpdateRangeEnabled();
  void CheckToText();
  void OnPageChanging(wxBookCtrlEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnPlaceChanged();

  OptionInts& ints_;
  RenamePanel* panel_ = nullptr;
  bool alwaysCustomDigits_ = false;
  bool running_ = false;
  int capacity_ = 32;
  wxWindow* pages_[3] = {};

  wxStaticText* fromLabel_ = nullptr;
  VrnGradComboBox* from_ = nullptr;
  wxButton* swap_ = nullptr;
  wxStaticText* toLabel_ = nullptr;
  VrnGradComboBox* to_ = nullptr;
  wxCheckBox* regex_ = nullptr;
  wxCheckBox* matchCase_ = nullptr;

  wxSpinCtrl* startSpin_ = nullptr;
  wxSpinCtrl* incSpin_ = nullptr;
  wxChoice* how_ = nullptr;
  wxCheckBox* lz_ = nullptr;
  wxStaticText* seqLabels_[3] = {};

  wxChoice* place_ = nullptr;
  wxSpinCtrl* indexSpin_ = nullptr;
  wxStaticText* indexToLabel_ = nullptr;
  wxSpinCtrl* countSpin_ = nullptr;
  wxStaticText* charactersLabel_ = nullptr;
};
