// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PageFilter.h"

#include <wx/artprov.h>
#include <wx/sizer.h>

#include "browse/DirRows.h"
#include "browse/ui/BrowseArt.h"
#include "controls/DlgInputQuery.h"
#include "controls/VrnGlyphVListBox.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "host/FileTypes.h"
#include "host/gui/Accessibility.h"
#include "prefs/DlgPref.h"
#include "browse/ui/VrnFilterComboBox.h"

namespace {

constexpr const char* kAddCaption = "Add Filter";
constexpr const char* kEditCaption = "Edit Filter Extension(s)";

}  // namespace

// Lays out the list on the left, taking all spare width, and a column of six buttons on the right.
// The table below is indexed by the header's enum, so its order must stay kAdd, kEdit, kRemove,
// kDefault, kUp, kDown for the bindings further down to reach the right handlers.
void PageFilter::Build() {
  auto* page = new wxBoxSizer(wxHORIZONTAL);
  list_ = new VrnGlyphVListBox(this);
  list_->SetWindowStyleFlag(list_->GetWindowStyleFlag() | wxBORDER_THEME);
  host::a11y::Describe(list_, host::a11y::Role::List, "File Filters");
  page->Add(list_, 1, wxEXPAND | wxALL, 6);
  auto* column = new wxBoxSizer(wxVERTICAL);
  const std::pair<const char*, wxArtID> buttons[kButtonCount] = {
      {"Add...", wxART_PLUS},   {"Edit...", wxART_EDIT}, {"Remove", wxART_MINUS},
      {"Default...", wxART_UNDO}, {"Up", wxART_GO_UP},   {"Down", wxART_GO_DOWN}};
  for (int i = 0; i < kButtonCount; ++i) {
    auto* button = new wxXiButton(this, wxID_ANY, buttons[i].first, wxSize(100, -1), Gradient());
    button->SetBitmap(wxArtProvider::GetBitmapBundle(buttons[i].second, wxART_BUTTON, wxSize(16, 16)));
    // Each button is at least 100 by 22 pixels, or its fitted size plus 8 wide and 4 high when
    // that is larger; for example, a fitted 120 by 20 gives 128 by 24.
    button->SetMinSize(wxSize(std::max(100, button->FittedSize().x + 8), std::max(22, button->FittedSize().y + 4)));
    buttons_[i] = button;
    column->Add(button, 0, wxBOTTOM, 4);
  }
  page->Add(column, 0, wxTOP | wxRIGHT | wxBOTTOM, 6);
  SetSizer(page);

  buttons_[kAdd]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddFilter(); });
  buttons_[kEdit]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditFilter(); });
  buttons_[kRemove]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveFilter(); });
  buttons_[kDefault]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DefaultFilters(); });
  buttons_[kUp]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveFilter(-1); });
  buttons_[kDown]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveFilter(1); });
  // A selection change only re-enables Up and Down, while a double click opens the same prompt as
  // the Edit button.
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { EditFilter(); });
}

// Rebuilds every row from the host's list inside a freeze so the list repaints once. The host's
// selection is restored only when it names an existing row, and filledSelection_ keeps that index
// for Apply even when it is out of range.
void PageFilter::Fill() {
  list_->FreezeRows();
  list_->ClearRows();
  for (const std::u16string& filter : Host().FilterList()) AddRowWithIcon(filter);
  list_->ThawRows();
  filledSelection_ = Host().FilterSelection();
  if (filledSelection_ >= 0 && filledSelection_ < list_->RowCount()) list_->SetSelection(filledSelection_);
  UpdateButtons();
}

void PageFilter::ColourLists(const colours::Scheme& scheme) {
  auto colour = [&scheme](int slot) {
    return wxColour(colours::Red(scheme[slot]), colours::Green(scheme[slot]), colours::Blue(scheme[slot]));
  };
  list_->SetSelectedTextColour(colour(colours::kSelectedText));
  list_->SetGradientColours(colour(colours::kGradientInitial), colour(colours::kGradientFinal));
  list_->SetForegroundColour(colour(colours::kForeground));
}

void PageFilter::SetRowIcon(int row) {
  // The icon of a file named "." and the filter's first extension.
  const std::u16string text = list_->RowText(row);
  std::u16string name = u".";
  // The search for ';' starts at index 1, and without a ';' the whole text is used; for example,
  // "txt;htm;html" gives ".txt" and "bmp" gives ".bmp".
  if (!text.empty()) name += text.substr(0, text.find(u';', 1));
  const double scale = list_->GetDPIScaleFactor();
  wxBitmap icon = browseart::ThemeIcon(host::IconNamesOfName(name), scale);
  // When the theme has no icon for that name, the generic file picture is shown instead.
  list_->SetRowBitmap(row, icon.IsOk() ? icon : browseart::File(scale));
}

void PageFilter::AddRowWithIcon(const std::u16string& text) { SetRowIcon(list_->AddRow(text)); }

// Only Up and Down depend on the selection: Up needs a row above and Down a row below. With three
// rows, row 0 enables only Down, row 2 only Up, and no selection (-1) disables both; Edit and
// Remove stay enabled and report a missing selection themselves.
void PageFilter::UpdateButtons() {
  const int row = list_->GetSelection();
  const int count = list_->RowCount();
  buttons_[kUp]->Enable(row > 0);
  buttons_[kDown]->Enable(row >= 0 && row < count - 1);
}

// Returns true after showing the user why the text is refused, and false when it is accepted. The
// checks run in order (empty, containing "*.", duplicate), and the first that holds chooses the
// message and icon.
bool PageFilter::Refused(const std::u16string& text, const wxString& caption, const wxString& duplicateText,
                         int exceptRow) {
  // Filters match extensions whatever their case: "TXT" is "txt" again. The
  // edited row counts only unchanged, so that its case may be changed.
  bool duplicate = false;
  // The loop stops at the first duplicate. For the row being edited only an exact match counts, so
  // submitting the edit unchanged is refused as a duplicate.
  for (int i = 0; i < list_->RowCount() && !duplicate; ++i)
    duplicate = i == exceptRow ? list_->RowText(i) == text : EqualNoCase(list_->RowText(i), text);
  wxString message;
  long icon = wxICON_EXCLAMATION;
  if (text.empty()) {
    message = "Nothing to do with an empty string.\n\nPlease specify any extension.";
    // An empty text is reported with the information icon; the other refusals use the exclamation
    // icon.
    icon = wxICON_INFORMATION;
  } else if (text.find(u"*.") != std::u16string::npos) {
    message = "'*.' (asterisk and dot) sequence is not allowed for an extension filter !\n\n"
              "Please remove all the two character sequences from the new filter string.";
  } else if (duplicate) {
    message = duplicateText;
  } else {
    return false;
  }
  prefpage::Ask(&Dialog(), Gradient(), wxOK | icon, message, caption);
  return true;
}

// Prompts again after each refusal, starting from an empty text, until a text is accepted or the
// prompt is cancelled. An accepted filter is appended as the last row and selected.
void PageFilter::AddFilter() {
  for (;;) {
    std::u16string text;
    if (!InputQuery("New filter extension(s) in format as -> txt or in case of multiple ones -> txt;htm;html :", text,
                    kAddCaption, Gradient()))
      return;
    if (Refused(text, kAddCaption,
                "Duplicate extension filter already exists.\n\nPlease specify different extension(s)."))
      continue;
    AddRowWithIcon(text);
    list_->SetSelection(list_->RowCount() - 1);
    UpdateButtons();
    return;
  }
}

void PageFilter::EditFilter() {
  const int row = list_->GetSelection();
  if (row < 0) {
    prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_INFORMATION, "Please choose a filter to edit beforehand.",
                  kEditCaption);
    return;
  }
  for (;;) {
    // Each retry starts again from the row's stored text, so a refused edit is dropped rather than
    // offered back for correction.
    std::u16string text = list_->RowText(row);
    if (!InputQuery("Change the chosen extension(s) in format as --> txt;ext;etc", text, kEditCaption, Gradient()))
      return;
    if (Refused(text, kEditCaption, "Duplicate extension filter already exists.\n\nPlease specify a different one.",
                row))
      continue;
    list_->SetRowText(row, text);
    // The first extension may have changed, so the row's icon is derived again from the new text.
    SetRowIcon(row);
    return;
  }
}

// Keeps at least one row. With no selection it only selects the first row, and with a single row
// it refuses. After a deletion it selects the row that took the deleted one's place, or the new
// last row; for example, deleting row 4 of 5 selects row 3.
void PageFilter::RemoveFilter() {
  const int row = list_->GetSelection();
  if (row < 0) {
    prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_INFORMATION, "Please choose an item to be deleted !",
                  "Delete Filter");
    if (list_->RowCount() > 0) list_->SetSelection(0);
    list_->SetFocus();
  } else if (list_->RowCount() == 1) {
    prefpage::Ask(&Dialog(), Gradient(), wxOK | wxICON_INFORMATION, "The one-and-only item should not be deleted !",
                  "Delete Filter");
  } else {
    list_->DeleteRow(row);
    list_->SetSelection(std::min(row, list_->RowCount() - 1));
  }
  UpdateButtons();
}

// Nothing changes unless the user answers Yes; then every row is replaced by the combo box's
// default filters.
void PageFilter::DefaultFilters() {
  if (prefpage::Ask(&Dialog(), Gradient(), wxYES_NO | wxICON_QUESTION,
                    "Restore default rename candidates file filters?", "Default File Filters") != wxYES)
    return;
  list_->FreezeRows();
  list_->ClearRows();
  for (const std::u16string& filter : VrnFilterComboBox::DefaultFilters()) AddRowWithIcon(filter);
  list_->ThawRows();
  list_->SetSelection(0);
  UpdateButtons();
}

// Swaps the texts of the selected row and its neighbour rather than moving rows, then derives both
// icons again and moves the selection with the text. It does nothing without a selection or at
// either end; for example, step -1 on row 0 gives other -1.
void PageFilter::MoveFilter(int step) {
  const int row = list_->GetSelection();
  const int other = row + step;
  if (row < 0 || other < 0 || other >= list_->RowCount()) return;
  const std::u16string a = list_->RowText(row);
  const std::u16string b = list_->RowText(other);
  list_->SetRowText(row, b);
  list_->SetRowText(other, a);
  SetRowIcon(row);
  SetRowIcon(other);
  list_->SetSelection(other);
  UpdateButtons();
}

// Hands the host every row's text in display order. When nothing is selected, the index read from
// the host in Fill is passed back unchanged.
void PageFilter::Apply() {
  std::vector<std::u16string> filters;
  for (int row = 0; row < list_->RowCount(); ++row) filters.push_back(list_->RowText(row));
  const int selection = list_->GetSelection() >= 0 ? list_->GetSelection() : filledSelection_;
  Host().ApplyFilterList(filters, selection);
}
