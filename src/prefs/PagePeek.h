// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Peek": the text and image peek switches, the text extensions, the default
// encoding, the peek sizes and the image viewer's extensions.
#include <array>

#include "prefs/PrefPage.h"

class VrnGradComboBox;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class PagePeek : public PrefPage {
public:
  // The count of image extensions and of bits used in ImageExtensionBits (bits 0 to 13). It must
  // equal the length of kExtensionNames.
  static constexpr int kImageExtensionCount = 14;

  using PrefPage::PrefPage;
  void Build() override;
  void Fill() override;
  void Apply() override;

  // Indexes switches_ and the bit table. Apply relies on the two message switches following
  // kNoDeniedMessage, and kSwitchCount sizes the arrays.
  enum { kImagePeek, kTextPeek, kNoDeniedMessage, kNoFailedMessage, kSwitchCount };
  wxTextCtrl* Extensions() const { return extensions_; }
  VrnGradComboBox* EncodingCombo() const { return encoding_; }
  wxCheckBox* Switch(int which) const { return switches_[which]; }
  VrnGradComboBox* InitialSize() const { return initial_; }
  VrnGradComboBox* RepeekSize() const { return repeek_; }
  // which runs 0 to 2: current file filter, listed images only, specific extensions. No bounds
  // check is made.
  wxRadioButton* ViewerChoice(int which) const { return choices_[which]; }
  wxCheckBox* AllExtensions() const { return all_; }
  // i runs 0 to kImageExtensionCount - 1 and matches bit i of ImageExtensionBits. No bounds check
  // is made.
  wxCheckBox* Extension(int i) const { return exts_[i]; }

private:
  void UpdateExtensionsEnabled();
  void SyncAllBox();

  wxTextCtrl* extensions_ = nullptr;
  VrnGradComboBox* encoding_ = nullptr;
  std::array<wxCheckBox*, kSwitchCount> switches_{};
  VrnGradComboBox* initial_ = nullptr;
  VrnGradComboBox* repeek_ = nullptr;
  std::array<wxRadioButton*, 3> choices_{};
  wxCheckBox* all_ = nullptr;
  std::array<wxCheckBox*, kImageExtensionCount> exts_{};
};
