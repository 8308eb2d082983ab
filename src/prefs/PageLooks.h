// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Looks": the six colours of the scheme, with export to and import from a
// colour settings file, and the gradient buttons switch.
#include <array>

#include "prefs/PrefPage.h"

class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;

// The colour picker of the Looks page.
using VrnColorPicker = wxColourPickerCtrl;

class PageLooks : public PrefPage {
public:
  using PrefPage::PrefPage;
  void Build() override;
  void Fill() override;
  void Apply() override;

  VrnColorPicker* Picker(int slot) const { return pickers_[slot]; }
  wxCheckBox* TransparentBox() const { return transparent_; }
  wxCheckBox* GradientBox() const { return gradient_; }
  wxButton* SwapPanes() const { return swapPanes_; }
  wxButton* SwapGradient() const { return swapGradient_; }
  wxButton* ExportButton() const { return export_; }
  wxButton* ImportButton() const { return import_; }
  wxButton* ResetButton() const { return reset_; }

  // The scheme the pickers show now (slot 5 as its picker shows it).
  colours::Scheme PickerScheme() const;
  // Writes the pickers' colours to a file; false (after telling the user)
  // when it cannot be written.
  bool ExportTo(const std::u16string& internalPath);
  // Reads a file into the pickers; false (after telling the user, pickers
  // unchanged) when it is no colour settings file.
  bool ImportFrom(const std::u16string& internalPath);

private:
  void Swap(int a, int b);
  void SetPicker(int slot, std::int32_t colour);
  void ExportColours();
  void ImportColours();
  void ResetColours();
  void UpdateTransparent();

  std::array<VrnColorPicker*, colours::kSlots> pickers_{};
  wxCheckBox* transparent_ = nullptr;
  wxCheckBox* gradient_ = nullptr;
  wxButton* swapPanes_ = nullptr;
  wxButton* swapGradient_ = nullptr;
  wxButton* export_ = nullptr;
  wxButton* import_ = nullptr;
  wxButton* reset_ = nullptr;
};
