// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PageSequential.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "controls/VrnGradComboBox.h"
#include "prefs/DlgPref.h"

void PageSequential::Build() {
  auto* page = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // "&&" shows one ampersand, because wxWidgets reads a single "&" as a mnemonic marker.
  interposerOn_ = new wxCheckBox(this, wxID_ANY, "2 - Interposer between number && replacing string :");
  interposer_ = new VrnGradComboBox(this, wxID_ANY, 0);
  row->Add(interposerOn_, 0, wxALIGN_CENTER_VERTICAL);
  row->Add(interposer_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  // The check box before it is the field's label: it says what the text is.
  prefpage::LinkLabel(interposerOn_, interposer_);
  page->Add(row, 0, wxEXPAND | wxALL, 6);

  auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Sequential Digits");
  wxWindow* box = group->GetStaticBox();
  digitsOn_ = new wxCheckBox(box, wxID_ANY, "Always Use Custom Digits :");
  // Range 1 to 20, starting at 5. Fill clamps the stored value into the same range.
  digits_ = new wxSpinCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 20, 5);
  // At least 48 pixels wide, wider if the control's best size asks for more.
  digits_->SetMinSize(wxSize(std::max(48, digits_->GetBestSize().x), -1));
  group->Add(digitsOn_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  group->Add(digits_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  auto* digitsLabel = new wxStaticText(box, wxID_ANY, ": Minimum Sequential Digits");
  group->Add(digitsLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  prefpage::LinkLabel(digitsLabel, digits_);
  page->Add(group, 0, wxEXPAND | wxALL, 6);
  SetSizer(page);

  interposerOn_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabled(); });
  digitsOn_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabled(); });
  // Choosing an item only warns about invalid path characters and moves the focus back. It does
  // not undo the choice, and Apply checks the text again.
  interposer_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!prefpage::CheckInterposerChars(&Dialog(), interposer_->GetValue(), prefpage::PreferencesCaption()))
      interposer_->SetFocus();
  });
}

void PageSequential::Fill() {
  OptionBits& bits = Host().PrefBits();
  OptionInts& ints = Host().PrefInts();
  interposerOn_->SetValue(bits.Test(optbit::kSequentialInterposer));
  interposer_->SetMaxCount(ints[optint::kMaxComboHistory]);
  interposer_->FillFromList(&Host().InterposerHistory(false), true);
  digitsOn_->SetValue(bits.Test(optbit::kAlwaysUseCustomDigits));
  // A stored 0 shows as 1, and 25 shows as 20.
  digits_->SetValue(std::clamp(ints[optint::kMinimumDigits], 1, 20));
  UpdateEnabled();
}

void PageSequential::UpdateEnabled() {
  interposer_->Enable(interposerOn_->GetValue());
  digits_->Enable(digitsOn_->GetValue());
  Recolour();
}

// The digits count is stored even while custom digits are off. The interposer is checked and
// stored only while its box is ticked. A bad interposer refuses the close after the other values
// have already been written.
void PageSequential::Apply() {
  PrefHost& host = Host();
  host.PrefBits().Set(optbit::kSequentialInterposer, interposerOn_->GetValue());
  host.PrefBits().Set(optbit::kAlwaysUseCustomDigits, digitsOn_->GetValue());
  host.PrefInts()[optint::kMinimumDigits] = digits_->GetValue();
  // The host is told on every Apply, whether or not the switch changed.
  host.ApplyAlwaysCustomDigits(digitsOn_->GetValue());
  if (interposerOn_->GetValue())
    prefpage::ApplyInterposer(Dialog(), DlgPref::kSequential, interposer_, host.InterposerHistory(false),
                              "The sequential renaming interposer string is not updated!",
                              "Sequential Number-Replacer Interposer");
}
