// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "List": which entries the directory list and the candidate list leave out.
#include <array>

#include "prefs/PrefPage.h"

class wxCheckBox;

class PageList : public PrefPage {
public:
  using PrefPage::PrefPage;
  void Build() override;
  void Fill() override;
  void Apply() override;

  // group 0: directory window, 1: candidates list. Boxes in the order
  // hidden, system, read-only, compressed, encrypted.
  wxCheckBox* Master(int group) const { return masters_[group]; }
  wxCheckBox* Box(int group, int i) const { return boxes_[group][i]; }

private:
  void SyncMaster(int group);

  std::array<wxCheckBox*, 2> masters_{};
  std::array<std::array<wxCheckBox*, 5>, 2> boxes_{};
  std::array<std::array<bool, 5>, 2> filled_{};
};
