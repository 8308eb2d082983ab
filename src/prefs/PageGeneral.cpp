// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PageGeneral.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "controls/EmbeddedImage.h"
#include "controls/TextScale.h"
#include "controls/VrnCheckListBox.h"
#include "controls/VrnGradComboBox.h"
#include "controls/WxText.h"
#include "host/gui/Accessibility.h"
#include "prefs/CommandTable.h"
#include "prefs/DlgPref.h"

namespace {

// The commands offered as double-click actions, in row order. Each row stores its command id as
// row data, which Fill and Apply compare with the stored double-click option.
constexpr int kDoubleClickChoices[] = {cmd::ExploreHere,  cmd::RunAssociated, cmd::OpenWithNotepad, cmd::CopyName,
                                       cmd::CopyTo,       cmd::MoveTo,        cmd::DelistSelected,  cmd::RefreshLists,
                                       cmd::DeleteFromDisk, cmd::Properties};

// One option bit per check box, indexed like the header's enum. The kConfirmInPlace entry is never
// read, because Fill and Apply take that box's value through the host instead.
constexpr OptionBit kBoxBits[PageGeneral::kBoxCount] = {
    {0, 0x00040000}, {0, 0x00010000}, {0, 0},          {1, 0x00002000},
    {2, 0x00000008}, {2, 0x00000002}, {0, 0x00020000}, {1, 0x00008000}};

// The first half ends in '|', so the list still reads as one separated list across the line break
// the label puts between the halves.
constexpr const char* kImageExtensionsFirst = "png|jpg|jpeg|gif|bmp|ico|cur|";
constexpr const char* kImageExtensionsRest = "tif|tiff|ani|pcx|pnm|tga|xpm";

// Adds a row holding a spin control limited to 0..50 and its label to the right, then links the
// label to the spin and returns the spin. The spin is at least 64 pixels wide, or its best width
// when that is larger.
wxSpinCtrl* HistorySpin(wxWindow* parent, wxSizer* column, const wxString& label) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* spin = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                              50, 0);
  spin->SetMinSize(wxSize(std::max(64, spin->GetBestSize().x), -1));
  row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
  auto* text = new wxStaticText(parent, wxID_ANY, label);
  row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  column->Add(row, 0, wxTOP, 2);
  prefpage::LinkLabel(text, spin);
  return spin;
}

}  // namespace

void PageGeneral::Build() {
  auto* page = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  // On two lines: the list below is narrower than the whole label.
  auto* actionsLabel = new wxStaticText(this, wxID_ANY, "Double-click action on\n[Candidates List] :");
  left->Add(actionsLabel, 0, wxBOTTOM, 2);
  actions_ = new VrnCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(214, 192), wxBORDER_THEME, true);
  host::a11y::Describe(actions_, host::a11y::Role::List, wxString());
  prefpage::LinkLabel(actionsLabel, actions_);
  // The menu bar may be absent. For each command, the menu item's text and picture are used when
  // the item is found; otherwise the command table's text with menu codes stripped is used, with
  // no picture.
  wxMenuBar* bar = Host().PrefMenuBar();
  for (int id : kDoubleClickChoices) {
    const wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
    const wxString label =
        item ? item->GetItemLabelText() : wxStripMenuCodes(CommandTable::Text(CommandTable::IndexOf(id)));
    const wxBitmap picture = item ? BitmapForWindow(item->GetBitmapBundle(), actions_) : wxNullBitmap;
    actions_->AddRow(FromWx(label), picture, static_cast<std::uintptr_t>(id));
  }
  // Every row whole beside the scroll bar, and as many rows at any font.
  const int frame = actions_->GetSize().x - actions_->GetClientSize().x;
  const int scrollbar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, actions_);
  actions_->SetMinSize(wxSize(std::max(214, actions_->WidestRow() + std::max(scrollbar, 16) + frame),
                              TextScaled(this, 192)));
  left->Add(actions_, 0, wxEXPAND);
  top->Add(left, 0, wxEXPAND);

  auto* right = new wxBoxSizer(wxVERTICAL);
  const char* labels[] = {"Allow Multiple Instances", "Move There On Copy/Move To",
                          "Confirm In-place Single File Name Edit", "Do Not Show Rename Failed Items List",
                          "Do Not Conform Open With Text Editor Size Check", "No drectory history refresh result"};
  // Creates the boxes from kMultipleInstances through kNoHistoryResult in enum order, which must
  // match the labels above; the last two boxes go into the run panel below.
  for (int i = 0; i <= kNoHistoryResult; ++i) {
    boxes_[i] = new wxCheckBox(this, wxID_ANY, labels[i]);
    right->Add(boxes_[i], 0, wxBOTTOM, 1);
  }
  // This box is shown but cannot be changed here; its value still comes from and goes back to the
  // host.
  boxes_[kConfirmInPlace]->Disable();
  auto* runPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 58));
  auto* runBox = new wxBoxSizer(wxVERTICAL);
  boxes_[kNoRunConfirm] = new wxCheckBox(runPanel, wxID_ANY, "Do not confirm associated run");
  // The extension list goes to lines of its own: the page is narrower than the whole text.
  boxes_[kImageViewer] = new wxCheckBox(runPanel, wxID_ANY,
                                        wxString::Format("Execute Internal Image Viewer for Images:\n[%s\n%s]",
                                                         kImageExtensionsFirst, kImageExtensionsRest));
  runBox->Add(boxes_[kNoRunConfirm], 0, wxTOP, 2);
  runBox->Add(boxes_[kImageViewer], 0, wxTOP, 1);
  runPanel->SetSizer(runBox);
  // The panel keeps its 58-pixel height unless the two boxes inside need more.
  runPanel->SetMinSize(wxSize(-1, std::max(58, runBox->GetMinSize().y)));
  right->Add(runPanel, 0, wxEXPAND | wxTOP, 4);
  dirHistory_ = HistorySpin(this, right, ": Max Directory History");
  comboHistory_ = HistorySpin(this, right, ": Max Combo Box History");
  top->Add(right, 1, wxEXPAND | wxLEFT, 6);
  page->Add(top, 0, wxEXPAND | wxALL, 6);

  interposerOn_ = new wxCheckBox(this, wxID_ANY, "1 - Interposer between whole replacing string && remainders :");
  page->Add(interposerOn_, 0, wxLEFT | wxRIGHT | wxTOP, 6);
  interposer_ = new VrnGradComboBox(this, wxID_ANY, 0);
  page->Add(interposer_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
  // The check box above it is the field's label: it says what the text is.
  prefpage::LinkLabel(interposerOn_, interposer_);
  auto* positionRow = new wxBoxSizer(wxHORIZONTAL);
  auto* positionLabel = new wxStaticText(this, wxID_ANY, "1 - Interposer Position :");
  positionRow->Add(positionLabel, 0, wxALIGN_CENTER_VERTICAL);
  position_ = new VrnGradComboBox(this, wxID_ANY, wxCB_READONLY);
  for (const char* item : {"Both Leading & Trailing", "Leading", "Trailing"}) position_->Append(item);
  position_->SetMinSize(wxSize(TextScaled(this, 256), -1));
  prefpage::LinkLabel(positionLabel, position_);
  positionRow->Add(position_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
  page->Add(positionRow, 0, wxALL, 6);
  SetSizer(page);

  actions_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateRunBoxes(); });
  // Checking a row also selects it, so the run boxes follow the row that was just checked.
  actions_->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) {
    actions_->SetSelection(e.GetInt());
    UpdateRunBoxes();
  });
  interposerOn_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateInterposerEnabled(); });
  // Choosing an interposer entry checks its characters at once and puts the focus back on the
  // field when the check fails.
  interposer_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (!prefpage::CheckInterposerChars(&Dialog(), interposer_->GetValue(), prefpage::PreferencesCaption()))
      interposer_->SetFocus();
  });
}

// Checks and selects every row whose command equals the stored double-click command; with no
// match, no row is checked.
void PageGeneral::Fill() {
  OptionBits& bits = Host().PrefBits();
  OptionInts& ints = Host().PrefInts();
  for (int row = 0; row < actions_->RowCount(); ++row) {
    if (static_cast<int>(actions_->RowData(row)) != ints[optint::kDoubleClickCommand]) continue;
    actions_->Check(row, true);
    actions_->SetSelection(row);
  }
  for (int i = 0; i < kBoxCount; ++i)
    if (i != kConfirmInPlace) boxes_[i]->SetValue(bits.Test(kBoxBits[i]));
  boxes_[kConfirmInPlace]->SetValue(Host().ConfirmInPlaceEdit());
  // Negative stored maxima show as 0. A combo history that Apply stored as -1 therefore comes back
  // as 0.
  dirHistory_->SetValue(std::max(0, ints[optint::kMaxDirHistory]));
  comboHistory_->SetValue(std::max(0, ints[optint::kMaxComboHistory]));
  interposerOn_->SetValue(bits.Test(optbit::kGeneralInterposer));
  interposer_->SetMaxCount(ints[optint::kMaxComboHistory]);
  interposer_->FillFromList(&Host().InterposerHistory(true), true);
  // The stored position is clamped to the three choices; for example, 5 shows "Trailing" and -1
  // shows "Both Leading & Trailing".
  position_->SetSelection(std::clamp(Host().InterposerPositionRef(), 0, 2));
  UpdateRunBoxes();
  UpdateInterposerEnabled();
}

// The two run options matter only for the run-associated action, so they are enabled only while
// the selected row holds that command. Recolour then greys them when disabled.
void PageGeneral::UpdateRunBoxes() {
  const int row = actions_->GetSelection();
  const bool run = row >= 0 && static_cast<int>(actions_->RowData(row)) == cmd::RunAssociated;
  boxes_[kNoRunConfirm]->Enable(run);
  boxes_[kImageViewer]->Enable(run);
  Recolour();
}

void PageGeneral::UpdateInterposerEnabled() {
  interposer_->Enable(interposerOn_->GetValue());
  position_->Enable(interposerOn_->GetValue());
  Recolour();
}

// Takes the selected-text, gradient and foreground colours from the scheme as red, green and blue
// only.
void PageGeneral::ColourLists(const colours::Scheme& scheme) {
  auto colour = [&scheme](int slot) {
    return wxColour(colours::Red(scheme[slot]), colours::Green(scheme[slot]), colours::Blue(scheme[slot]));
  };
  actions_->SetSelectedTextColour(colour(colours::kSelectedText));
  actions_->SetGradientColours(colour(colours::kGradientInitial), colour(colours::kGradientFinal));
  actions_->SetForegroundColour(colour(colours::kForeground));
}

// Only the first checked row's command is stored and passed to the host; with no row checked, the
// double-click option keeps its old value.
void PageGeneral::Apply() {
  PrefHost& host = Host();
  OptionBits& bits = host.PrefBits();
  OptionInts& ints = host.PrefInts();
  const std::vector<int> checked = actions_->CheckedRows();
  if (!checked.empty()) {
    ints[optint::kDoubleClickCommand] = static_cast<int>(actions_->RowData(checked.front()));
    host.ApplyDoubleClickCommand(ints[optint::kDoubleClickCommand]);
  }
  for (int i = 0; i < kBoxCount; ++i)
    if (i != kConfirmInPlace) bits.Set(kBoxBits[i], boxes_[i]->GetValue());
  host.SetConfirmInPlaceEdit(boxes_[kConfirmInPlace]->GetValue());

  ints[optint::kMaxDirHistory] = dirHistory_->GetValue();
  host.ApplyDirHistoryMax(dirHistory_->GetValue());
  const int comboMax = comboHistory_->GetValue();
  // A spin value of 0 is stored as -1 and any other value as shown; for example, 0 gives -1 and 20
  // gives 20. The combo's own limit and the host both get the stored value.
  ints[optint::kMaxComboHistory] = comboMax == 0 ? -1 : comboMax;
  interposer_->SetMaxCount(ints[optint::kMaxComboHistory]);
  host.ApplyComboHistoryMax(ints[optint::kMaxComboHistory]);

  bits.Set(optbit::kGeneralInterposer, interposerOn_->GetValue());
  // No selection (-1) is stored as position 0.
  host.InterposerPositionRef() = position_->GetSelection() < 0 ? 0 : position_->GetSelection();
  // The interposer string is applied only while its box is on; otherwise its history is left as it
  // was.
  if (interposerOn_->GetValue())
    prefpage::ApplyInterposer(Dialog(), DlgPref::kGeneral, interposer_, host.InterposerHistory(true),
                              "The general renaming interposer string is not updated!", "General Interposer");
}
