// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PageList.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "prefs/DlgPref.h"

namespace {

// Hidden, system, read-only, compressed, encrypted, per group.
constexpr OptionBit kBits[2][5] = {
    {{1, 0x01000000}, {1, 0x02000000}, {1, 0x00800000}, {1, 0x04000000}, {1, 0x08000000}},
    {{1, 0x20000000}, {1, 0x40000000}, {1, 0x10000000}, {1, 0x80000000}, {2, 0x00000001}}};

// Indexed exactly like kBits, so box [g][i] shows and sets bit kBits[g][i].
constexpr const char* kLabels[2][5] = {
    {"Hidden Directory", "System Directory", "Read-only Directory", "Compressed Directory", "Encrypted Directory"},
    {"Hidden File/Directory", "System File/Directory", "Read-only File/Directory", "Compressed File/Directory",
     "Encrypted File/Directory"}};

}  // namespace

void PageList::Build() {
  auto* page = new wxBoxSizer(wxHORIZONTAL);
  const char* titles[2] = {"Directory Window", "Rename Candidates List"};
  for (int g = 0; g < 2; ++g) {
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, titles[g]);
    wxWindow* box = group->GetStaticBox();
    masters_[g] = new wxCheckBox(box, wxID_ANY, "Exclude All Below :");
    group->Add(masters_[g], 0, wxALL, 6);
    for (int i = 0; i < 5; ++i) {
      boxes_[g][i] = new wxCheckBox(box, wxID_ANY, kLabels[g][i]);
      group->Add(boxes_[g][i], 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
      boxes_[g][i]->SetMinSize(wxSize(boxes_[g][i]->GetBestSize().x + 16, -1));
      // Every box change checks again whether all five boxes of its group are on, so the master
      // box mirrors them.
      boxes_[g][i]->Bind(wxEVT_CHECKBOX, [this, g](wxCommandEvent&) { SyncMaster(g); });
    }
    masters_[g]->Bind(wxEVT_CHECKBOX, [this, g](wxCommandEvent&) {
      // SetValue sends no check box event, so setting the five boxes here does not call SyncMaster
      // again.
      for (wxCheckBox* b : boxes_[g]) b->SetValue(masters_[g]->GetValue());
    });
    page->Add(group, 1, wxALL, 6);
  }
  SetSizer(page);
}

// The master box is on only when all five boxes of the group are on; for example, four of five
// leaves it off.
void PageList::SyncMaster(int group) {
  bool all = true;
  for (wxCheckBox* b : boxes_[group]) all = all && b->GetValue();
  masters_[group]->SetValue(all);
}

void PageList::Fill() {
  const OptionBits& bits = Host().PrefBits();
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < 5; ++i) {
      filled_[g][i] = bits.Test(kBits[g][i]);
      boxes_[g][i]->SetValue(filled_[g][i]);
    }
    SyncMaster(g);
  }
}

// Writes every bit from its box, but calls ApplyExclusions for a group only when at least one of
// its five bits changed. It passes true for the directory window group, along with all five
// current values.
void PageList::Apply() {
  OptionBits& bits = Host().PrefBits();
  for (int g = 0; g < 2; ++g) {
    std::array<bool, 5> now{};
    bool changed = false;
    for (int i = 0; i < 5; ++i) {
      now[i] = boxes_[g][i]->GetValue();
      // The old bit is compared before Set overwrites it on the next line; reversing the two would
      // never report a change.
      changed = changed || bits.Test(kBits[g][i]) != now[i];
      bits.Set(kBits[g][i], now[i]);
    }
    if (changed) Host().ApplyExclusions(g == 0, now);
  }
}
