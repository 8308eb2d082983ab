// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "General": the candidate list's double-click action, general switches, the
// history sizes and the general interposer.
#include "prefs/PrefPage.h"

class VrnCheckListBox;
class VrnGradComboBox;
class wxCheckBox;
class wxSpinCtrl;

class PageGeneral : public PrefPage {
public:
  using PrefPage::PrefPage;
  void Build() override;
  void Fill() override;
  void Apply() override;
  void ColourLists(const colours::Scheme& scheme) override;

  // These accessors hand out the page's controls, which stay null until Build has run.
  VrnCheckListBox* ActionList() const { return actions_; }
  // index must be below kBoxCount; it is not checked.
  wxCheckBox* Box(int index) const { return boxes_[index]; }
  wxSpinCtrl* DirHistorySpin() const { return dirHistory_; }
  wxSpinCtrl* ComboHistorySpin() const { return comboHistory_; }
  wxCheckBox* InterposerBox() const { return interposerOn_; }
  VrnGradComboBox* InterposerCombo() const { return interposer_; }
  VrnGradComboBox* PositionCombo() const { return position_; }

  // The check boxes by index.
  enum { kMultipleInstances, kMoveThere, kConfirmInPlace, kNoFailedList, kNoNotepadSizeCheck, kNoHistoryResult,
         kNoRunConfirm, kImageViewer, kBoxCount };

private:
  // These enable the two run boxes only for the run-associated action, and the interposer field
  // and position only while the interposer box is on; both then recolour the page.
  void UpdateRunBoxes();
  void UpdateInterposerEnabled();

  // Holds one row per offered command, with the command id as the row's data.
  VrnCheckListBox* actions_ = nullptr;
  wxCheckBox* boxes_[kBoxCount] = {};
  wxSpinCtrl* dirHistory_ = nullptr;
  wxSpinCtrl* comboHistory_ = nullptr;
  wxCheckBox* interposerOn_ = nullptr;
  VrnGradComboBox* interposer_ = nullptr;
  VrnGradComboBox* position_ = nullptr;
};
