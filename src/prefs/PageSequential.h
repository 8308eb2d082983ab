// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Sequential": the interposer between number and replacing string, and the
// minimum count of sequential digits.
#include "prefs/PrefPage.h"

class VrnGradComboBox;
class wxCheckBox;
class wxSpinCtrl;

class PageSequential : public PrefPage {
public:
  using PrefPage::PrefPage;
  void Build() override;
  void Fill() override;
  void Apply() override;

  wxCheckBox* InterposerBox() const { return interposerOn_; }
  VrnGradComboBox* InterposerCombo() const { return interposer_; }
  wxCheckBox* DigitsBox() const { return digitsOn_; }
  wxSpinCtrl* DigitsSpin() const { return digits_; }

private:
  void UpdateEnabled();

  wxCheckBox* interposerOn_ = nullptr;
  VrnGradComboBox* interposer_ = nullptr;
  wxCheckBox* digitsOn_ = nullptr;
  wxSpinCtrl* digits_ = nullptr;
};
