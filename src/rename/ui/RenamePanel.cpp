// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/RenamePanel.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "controls/TextColours.h"
#include "controls/VrnCaptionPanel.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "host/gui/Accessibility.h"
#include "rename/RenameOptions.h"

namespace {

// The colours each mark is meant to have; ColourMarks passes them through ReadableOn against the
// panel's background, so the colour shown may differ from these values.
const wxColour kCountColour(120, 110, 160);
const wxColour kFileModeColour(40, 105, 130);
const wxColour kDirModeColour(110, 60, 150);

// The list texts hold their items separated by CR LF.
void AppendItems(wxChoice* list, std::u16string_view items) {
  // Splits on LF only and then strips the CR from each part, so "a\r\nb\r\n" gives "a\r", "b\r"
  // and a trailing empty part, which become "a" and "b"; empty parts, including any blank line,
  // are never appended.
  wxArrayString parts = wxSplit(ToWx(items), '\n', 0);
  for (wxString part : parts) {
    part.Replace("\r", "");
    if (!part.empty()) list->Append(part);
  }
}

// The narrowest the two option lists get, whatever their items.
constexpr int kMinListWidth = 118;

// Gives the closed list the width of its longest item over every item set it
// can hold, so no item is ever cut off and the box does not change width when
// a page with fewer items is shown.
void FitWidthToAllItems(wxChoice* list, std::u16string_view first, std::u16string_view more) {
  // Both item sets are loaded together only to measure the width; FillLists later refills the list
  // with the set that the current mode shows.
  list->Clear();
  AppendItems(list, first);
  AppendItems(list, more);
  // The minimum and the cached best size are reset first, so the width measured below comes from
  // the items just added rather than from the width set at construction or an earlier measure.
  list->SetMinSize(wxDefaultSize);
  list->InvalidateBestSize();
  // Example: a widest item measuring 150 gives a minimum width of 150; one measuring 90 leaves it
  // at 118. A height of -1 leaves the height to the control.
  list->SetMinSize(wxSize(std::max(kMinListWidth, list->GetBestSize().x), -1));
}

// Keeps the position within 0 to count minus 1: with two items, 4 selects 1 and -1 selects 0.
void SelectClamped(wxChoice* list, int position) {
  const int last = static_cast<int>(list->GetCount()) - 1;
  list->SetSelection(std::max(0, std::min(position, last)));
}

}  // namespace

// Builds two rows: the count and Clear Text on top, and below them the group with the scope, range
// and letter case lists beside a column holding the name length, the re-peek caption, Preview
// Result and the mode label.
RenamePanel::RenamePanel(wxWindow* parent, bool gradientButtons)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 160), wxTAB_TRAVERSAL) {
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
  auto* countLabel = new wxStaticText(this, wxID_ANY, "  No. of Candidates :");
  firstRow->Add(countLabel, 0, wxALIGN_CENTER_VERTICAL);
  count_ = new wxStaticText(this, wxID_ANY, "0");
  host::a11y::LinkLabel(countLabel, count_);
  count_->SetForegroundColour(kCountColour);
  firstRow->Add(count_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
  firstRow->AddStretchSpacer();
  clear_ = new wxXiButton(this, renamepanelids::kClearText, "Clear Text", wxSize(96, 24), gradientButtons);
  firstRow->Add(clear_, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(firstRow, 0, wxEXPAND | wxALL, 4);

  auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, " For Each File Name ");
  wxStaticBox* box = group->GetStaticBox();
  // Each label sits above its list: side by side, a list wide enough for its
  // longest item would push the mode column out of the panel.
  auto* stack = new wxBoxSizer(wxVERTICAL);
  scopeLabel_ = new wxStaticText(box, wxID_ANY, ToWx(renametext::kScopeLabel));
  scope_ = new wxChoice(box, renameids::kScopeList, wxDefaultPosition, wxSize(kMinListWidth, -1));
  range_ = new wxChoice(box, renameids::kRangeList, wxDefaultPosition, wxSize(kMinListWidth, -1));
  // The widths are fixed here from every item, so switching to Sequential's shorter lists later
  // leaves the group's width unchanged.
  FitWidthToAllItems(scope_, renametext::kScopeItemsFirst, renametext::kScopeItemsMore);
  FitWidthToAllItems(range_, renametext::kRangeItemsFirst, renametext::kRangeItemsMore);
  stack->Add(scopeLabel_, 0, wxBOTTOM, 2);
  stack->Add(scope_, 0, wxEXPAND | wxBOTTOM, 4);
  auto* rangeLabel = new wxStaticText(box, wxID_ANY, ToWx(renametext::kRangeLabel));
  stack->Add(rangeLabel, 0, wxBOTTOM, 2);
  host::a11y::LinkLabel(scopeLabel_, scope_);
  host::a11y::LinkLabel(rangeLabel, range_);
  stack->Add(range_, 0, wxEXPAND | wxBOTTOM, 4);
  // Applies in every mode, after the mode's own rename.
  letterCase_ = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxSize(kMinListWidth, -1));
  for (auto item : renametext::kLetterCaseItems) letterCase_->Append(ToWx(item));
  letterCase_->SetSelection(0);
  auto* letterCaseLabel = new wxStaticText(box, wxID_ANY, "&Letter Case :");
  // Alt+L goes to the list the label names, not to the label's own box.
  gtk_label_set_mnemonic_widget(GTK_LABEL(letterCaseLabel->GetHandle()), letterCase_->GetHandle());
  host::a11y::LinkLabel(letterCaseLabel, letterCase_);
  stack->Add(letterCaseLabel, 0, wxBOTTOM, 2);
  stack->Add(letterCase_, 0, wxEXPAND);
  group->Add(stack, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
  secondRow->Add(group, 0, wxEXPAND);

  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* lengthRow = new wxBoxSizer(wxHORIZONTAL);
  auto* lengthLabel = new wxStaticText(this, wxID_ANY, "Name Length : ");
  lengthRow->Add(lengthLabel, 0, wxALIGN_CENTER_VERTICAL);
  nameLength_ = new wxStaticText(this, wxID_ANY, "0");
  host::a11y::LinkLabel(lengthLabel, nameLength_);
  lengthRow->Add(nameLength_, 0, wxALIGN_CENTER_VERTICAL);
  right->Add(lengthRow, 0, wxBOTTOM, 4);
  auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
  repeekCaption_ = new VrnCaptionPanel(this, renamepanelids::kRepeekCaption, wxDefaultPosition, wxSize(24, 26));
  // A line of its text at any font.
  repeekCaption_->SetMinSize(wxSize(24, std::max(26, repeekCaption_->GetCharHeight() + 6)));
  previewRow->Add(repeekCaption_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  preview_ = new wxXiButton(this, renamepanelids::kPreviewResult, "&Preview Result", wxSize(-1, 26),
                            gradientButtons);
  previewRow->Add(preview_, 1, wxALIGN_CENTER_VERTICAL);
  right->Add(previewRow, 0, wxEXPAND | wxBOTTOM, 6);
  right->Add(new wxStaticText(this, wxID_ANY, "Rename Mode"), 0, wxALIGN_CENTER_HORIZONTAL);
  modeLabel_ = new wxStaticText(this, wxID_ANY, "< File Renaming >", wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
  modeLabel_->SetForegroundColour(kFileModeColour);
  // Wide enough for either mode, so the panel need not grow at a switch.
  modeLabel_->SetLabel("< Directory Renaming >");
  // The directory text is measured first, then the file text, and the larger width becomes the
  // minimum; the file text is left showing because the panel starts in file mode.
  const int directoryWidth = modeLabel_->GetBestSize().x;
  modeLabel_->SetLabel("< File Renaming >");
  modeLabel_->SetMinSize(wxSize(std::max(directoryWidth, modeLabel_->GetBestSize().x), -1));
  right->Add(modeLabel_, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 2);
  secondRow->Add(right, 1, wxEXPAND | wxLEFT, 8);
  top->Add(secondRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);

  SetSizer(top);
  // Starts in file mode with the full item sets and the first item of each list selected.
  FillLists(false, 0, 0);
}

// Clearing a list drops its selection, so the caller passes the positions back in; a position past
// the end of Sequential's shorter lists lands on their last item.
void RenamePanel::FillLists(bool sequential, int scopePosition, int rangePosition) {
  scope_->Clear();
  AppendItems(scope_, renametext::kScopeItemsFirst);
  range_->Clear();
  AppendItems(range_, renametext::kRangeItemsFirst);
  if (!sequential) {
    AppendItems(scope_, renametext::kScopeItemsMore);
    AppendItems(range_, renametext::kRangeItemsMore);
  }
  SelectClamped(scope_, scopePosition);
  SelectClamped(range_, rangePosition);
}

void RenamePanel::SetLetterCase(int position) {
  // Selects the row that LetterCaseFromPosition maps the position to, not the position itself.
  letterCase_->SetSelection(static_cast<int>(LetterCaseFromPosition(position)));
}

void RenamePanel::SetCandidateCount(std::int64_t count) {
  count_->SetLabel(wxString::Format("%lld", static_cast<long long>(count)));
  // Lays out again because the count's text can grow wider, for example from "9" to "10000".
  Layout();
}

void RenamePanel::SetNameLength(const wxString& text) {
  // The label is touched only when the text changes, so repeated calls with the same text leave it
  // as it is.
  if (nameLength_->GetLabel() != text) nameLength_->SetLabel(text);
}

void RenamePanel::ColourMarks() {
  // Reads the background at each call, which is why a change of background needs another call.
  const wxColour back = GetBackgroundColour();
  count_->SetForegroundColour(ReadableOn(back, kCountColour));
  modeLabel_->SetForegroundColour(ReadableOn(back, directoryMode_ ? kDirModeColour : kFileModeColour));
}

wxString RenamePanel::NameLengthText() const { return nameLength_->GetLabel(); }
wxString RenamePanel::ModeLabelText() const { return modeLabel_->GetLabel(); }

// Directory mode has no scope choice, so the scope label and list are disabled. The flag is set
// before ColourMarks, which takes the mode colour from it, and the name length goes back to "-"
// until a candidate's length is set again.
void RenamePanel::SetDirectoryMode(bool on) {
  scopeLabel_->Enable(!on);
  scope_->Enable(!on);
  modeLabel_->SetLabel(on ? "< Directory Renaming >" : "< File Renaming >");
  directoryMode_ = on;
  ColourMarks();
  SetNameLength("-");
  Layout();
}
