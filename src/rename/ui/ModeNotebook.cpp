// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/ModeNotebook.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "controls/TextScale.h"
#include "controls/VrnGradComboBox.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "host/gui/Accessibility.h"
#include "rename/RenameOptions.h"
#include "rename/RenameRun.h"
#include "rename/ui/RenamePanel.h"

namespace {

constexpr int kCommon = 0;
constexpr int kSequential = 1;
constexpr int kConditional = 2;

int Stored(const OptionInts& ints, int index, int fallback) { return ints[index] < 0 ? fallback : ints[index]; }

// A spin control of the given width, widened to what the toolkit needs: GTK
// draws its two buttons beside the entry and complains when squeezed.
wxSpinCtrl* MakeSpin(wxWindow* parent, int id, int width, int min, int max, int value) {
  auto* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, min, max,
                              value);
  spin->SetMinSize(wxSize(std::max(width, spin->GetBestSize().x), -1));
  // Its height too: a spin control on a page not laid out yet is shown at
  // the size it was made with, and GTK complains about a height below its own.
  spin->SetSize(spin->GetMinSize().x, spin->GetBestSize().y);
  return spin;
}

// In the To text of a regular expression escapes and ${...} are syntax.
bool HasInvalidNameChar(const wxString& text, bool regex) {
  const std::u16string to = FromWx(text);
  return renamerun::HasRefusedNameChar(regex ? renamerun::ReplacementLiterals(to) : to);
}

}  // namespace

ModeNotebook::ModeNotebook(wxWindow* parent, OptionInts& ints, bool gradientButtons)
    : wxNotebook(parent, modebookids::kNotebook, wxDefaultPosition, wxSize(400, 126)), ints_(ints) {
  for (int i = 0; i < 3; ++i) {
    pages_[i] = new wxPanel(this, modebookids::kFirstPage + i, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    AddPage(pages_[i], ToWx(renametext::kModePages[i]), false);
    host::a11y::Describe(pages_[i], host::a11y::Role::Panel, ToWx(renametext::kModePages[i]));
  }
  wxWindow* home = pages_[kCommon];
  // Room for as many characters at any text size.
  const int textWidth = TextScaled(this, 150);
  fromLabel_ = new wxStaticText(home, wxID_ANY, "From :");
  from_ = new VrnGradComboBox(home, renameids::kFromCombo, 0, wxSize(textWidth, -1));
  swap_ = new wxXiButton(home, renameids::kSwapButton, wxEmptyString, wxSize(24, 24), gradientButtons);
  swap_->SetLabel(wxString::FromUTF8("\xE2\x87\x84"));  // ⇄
  swap_->SetToolTip("Swap From and To");
  host::a11y::SetName(swap_, "Swap From and To");
  toLabel_ = new wxStaticText(home, wxID_ANY, "To :");
  to_ = new VrnGradComboBox(home, renameids::kToCombo, 0, wxSize(textWidth, -1));
  regex_ = new wxCheckBox(home, wxID_ANY, ToWx(renametext::kRegexBox));
  regex_->SetToolTip("From is a regular expression; To may use $1, ${name} and \\U...\\E");
  matchCase_ = new wxCheckBox(home, wxID_ANY, ToWx(renametext::kMatchCaseBox));
  matchCase_->SetToolTip("From matches upper and lower case letters exactly");
  // A To text left from before may hold a backslash: checked again.
  regex_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (running_) CheckToText();
  });
  swap_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Swap(); });
  // The labels name both the box and the text field in it.
  for (auto [label, box] : {std::pair{fromLabel_, from_}, std::pair{toLabel_, to_}}) {
    host::a11y::LinkLabel(label, box);
    if (box->GetTextCtrl()) host::a11y::LinkLabel(label, box->GetTextCtrl());
  }
  UpdateEnabledStates();
}

int ModeNotebook::TabsWidth() const {
  // GTK's least width of a notebook whose tabs do not scroll holds them all.
  GtkNotebook* book = GTK_NOTEBOOK(GetHandle());
  const gboolean scrolls = gtk_notebook_get_scrollable(book);
  gtk_notebook_set_scrollable(book, FALSE);
  int least = 0;
  gtk_widget_get_preferred_width(GTK_WIDGET(book), &least, nullptr);
  gtk_notebook_set_scrollable(book, scrolls);
  return least;
}

void ModeNotebook::Start(RenamePanel* panel, bool alwaysCustomDigits) {
  panel_ = panel;
  alwaysCustomDigits_ = alwaysCustomDigits;
  const int page = std::clamp(Stored(ints_, optint::kModePage, kCommon), 0, 2);
  ChangeSelection(page);  // no page-change events: the current positions come from their own keys
  if (page == kSequential) BuildSequentialControls();
  if (page == kConditional) BuildConditionalControls();
  panel_->FillLists(page == kSequential, Stored(ints_, optint::kScopePosition, 0),
                    Stored(ints_, optint::kRangePosition, 0));
  LayoutPage(page);
  // The text handlers stay bound but go quiet once Stop() has run.
  from_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    e.Skip();
    if (running_) UpdateEnabledStates();
  });
  to_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    e.Skip();
    if (!running_) return;
    UpdateEnabledStates();
    CheckToText();
  });
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &ModeNotebook::OnPageChanging, this);
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &ModeNotebook::OnPageChanged, this);
  running_ = true;
  UpdateEnabledStates();
}

void ModeNotebook::Stop() {
  if (!running_) return;
  running_ = false;
  Unbind(wxEVT_NOTEBOOK_PAGE_CHANGING, &ModeNotebook::OnPageChanging, this);
  Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, &ModeNotebook::OnPageChanged, this);
}

void ModeNotebook::StoreState() const {
  ints_[optint::kModePage] = Mode();
  if (panel_) {
    ints_[optint::kScopePosition] = panel_->ScopeList()->GetSelection();
    ints_[optint::kRangePosition] = panel_->RangeList()->GetSelection();
  }
  if (startSpin_) {
    ints_[optint::kStartNumber] = startSpin_->GetValue();
    ints_[optint::kIncrement] = incSpin_->GetValue();
    ints_[optint::kHowPosition] = how_->GetSelection();
  }
  if (place_) {
    ints_[optint::kConditionalPlace] = place_->GetSelection();
    ints_[optint::kFromIndex] = indexSpin_->GetValue();
    ints_[optint::kCharCount] = countSpin_->GetValue();
  }
}

wxString ModeNotebook::FromText() const { return from_->GetValue(); }

bool ModeNotebook::UseRegex() const { return regex_->GetValue(); }
bool ModeNotebook::MatchCase() const { return matchCase_->GetValue(); }

void ModeNotebook::SetFindOptions(bool regex, bool matchCase) {
  regex_->SetValue(regex);
  matchCase_->SetValue(matchCase);
}
wxString ModeNotebook::ToText() const { return to_->GetValue(); }

void ModeNotebook::SetTexts(const wxString& from, const wxString& to) {
  // Restored texts were checked when they were typed: no warning now.
  from_->ChangeValue(from);
  to_->ChangeValue(to);
  UpdateEnabledStates();
}

void ModeNotebook::Swap() {
  const wxString from = from_->GetValue();
  from_->SetValue(to_->GetValue());
  to_->SetValue(from);
  UpdateEnabledStates();
}

void ModeNotebook::ClearTexts() {
  from_->ChangeValue(wxEmptyString);
  to_->ChangeValue(wxEmptyString);
  UpdateEnabledStates();
}

int ModeNotebook::StartNumber() const {
  return startSpin_ ? startSpin_->GetValue() : Stored(ints_, optint::kStartNumber, 0);
}
int ModeNotebook::Increment() const {
  const int v = incSpin_ ? incSpin_->GetValue() : Stored(ints_, optint::kIncrement, 1);
  return v == 0 ? 1 : v;
}
int ModeNotebook::HowPosition() const { return how_ ? how_->GetSelection() : Stored(ints_, optint::kHowPosition, 0); }
bool ModeNotebook::LeadingZeros() const { return lz_ ? lz_->GetValue() : alwaysCustomDigits_; }
int ModeNotebook::ConditionalPlace() const {
  return place_ ? place_->GetSelection() : Stored(ints_, optint::kConditionalPlace, 0);
}
int ModeNotebook::FromIndex() const {
  return indexSpin_ ? indexSpin_->GetValue() : Stored(ints_, optint::kFromIndex, renamelimits::kFromIndexMin);
}
int ModeNotebook::CharCount() const {
  return countSpin_ ? countSpin_->GetValue() : Stored(ints_, optint::kCharCount, 0);
}

void ModeNotebook::SetAlwaysCustomDigits(bool on) {
  alwaysCustomDigits_ = on;
  if (!lz_) return;
  if (on) lz_->SetValue(true);
  lz_->Enable(!on);
  GreyLeadingZerosBox();
}

void ModeNotebook::GreyLeadingZerosBox() {
  // A colour scheme gives the box a text colour of its own, which the toolkit
  // then uses whether the box is enabled or not: a locked box is greyed here.
  wxWindow* page = lz_->GetParent();
  if (!page->UseForegroundColour()) return;
  const wxColour fg = page->GetForegroundColour(), bg = page->GetBackgroundColour();
  lz_->SetForegroundColour(lz_->IsEnabled() ? fg
                                            : wxColour((fg.Red() + bg.Red()) / 2, (fg.Green() + bg.Green()) / 2,
                                                       (fg.Blue() + bg.Blue()) / 2));
  lz_->Refresh();
}

void ModeNotebook::BuildSequentialControls() {
  if (startSpin_) return;
  wxWindow* page = pages_[kSequential];
  const char* labels[] = {"SN", "Inc", "How"};
  for (int i = 0; i < 3; ++i) seqLabels_[i] = new wxStaticText(page, wxID_ANY, labels[i]);
  startSpin_ = MakeSpin(page, renameids::kStartNumberSpin, 70, renamelimits::kStartNumberMin,
                        renamelimits::kStartNumberMax, Stored(ints_, optint::kStartNumber, 0));
  incSpin_ = MakeSpin(page, renameids::kIncrementSpin, 60, renamelimits::kIncrementMin, renamelimits::kIncrementMax,
                      std::max(1, Stored(ints_, optint::kIncrement, 1)));
  how_ = new wxChoice(page, renameids::kHowList, wxDefaultPosition, wxDefaultSize);
  for (auto item : renametext::kHowItems) how_->Append(ToWx(item));
  how_->SetSelection(std::clamp(Stored(ints_, optint::kHowPosition, 0), 0, 1));
  host::a11y::LinkLabel(seqLabels_[0], startSpin_);
  host::a11y::LinkLabel(seqLabels_[1], incSpin_);
  host::a11y::LinkLabel(seqLabels_[2], how_);
  lz_ = new wxCheckBox(page, wxID_ANY, "LZ");
  lz_->SetValue(alwaysCustomDigits_);
  lz_->Enable(!alwaysCustomDigits_);
}

void ModeNotebook::BuildConditionalControls() {
  if (place_) return;
  wxWindow* page = pages_[kConditional];
  place_ = new wxChoice(page, renameids::kConditionalPlace, wxDefaultPosition, wxDefaultSize);
  for (auto item : renametext::kPlaceItems) place_->Append(ToWx(item));
  place_->SetSelection(std::clamp(Stored(ints_, optint::kConditionalPlace, 0), 0, 2));
  indexSpin_ = MakeSpin(page, renameids::kFromIndexSpin, 74, renamelimits::kFromIndexMin, renamelimits::kFromIndexMax,
                        std::max(renamelimits::kFromIndexMin, Stored(ints_, optint::kFromIndex, 1)));
  indexToLabel_ = new wxStaticText(page, wxID_ANY, "To");
  countSpin_ = MakeSpin(page, renameids::kCharCountSpin, 54, renamelimits::kCharCountMin, renamelimits::kCharCountMax,
                        Stored(ints_, optint::kCharCount, 0));
  charactersLabel_ = new wxStaticText(page, wxID_ANY, "characters");
  place_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPlaceChanged(); });
  OnPlaceChanged();
}

void ModeNotebook::OnPlaceChanged() {
  const bool fromIndex = place_->GetSelection() == static_cast<int>(::ConditionalPlace::FromIndex);
  for (wxWindow* w : {static_cast<wxWindow*>(indexSpin_), static_cast<wxWindow*>(indexToLabel_)}) {
    w->Show(fromIndex);
    w->Enable(fromIndex);
  }
  pages_[kConditional]->Layout();
}

void ModeNotebook::LayoutPage(int page) {
  wxWindow* host = pages_[page];
  for (wxWindow* w : {static_cast<wxWindow*>(fromLabel_), static_cast<wxWindow*>(from_),
                      static_cast<wxWindow*>(swap_), static_cast<wxWindow*>(toLabel_), static_cast<wxWindow*>(to_),
                      static_cast<wxWindow*>(regex_), static_cast<wxWindow*>(matchCase_)})
    if (w->GetParent() != host) w->Reparent(host);

  const bool withFrom = page != kConditional;
  fromLabel_->Show(withFrom);
  from_->Show(withFrom);
  swap_->Show(withFrom);
  regex_->Show(withFrom);
  matchCase_->Show(withFrom);

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* texts = new wxBoxSizer(wxHORIZONTAL);
  if (withFrom) {
    texts->Add(fromLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    texts->Add(from_, 1, wxALIGN_CENTER_VERTICAL);
    texts->Add(swap_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
  }
  texts->Add(toLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
  texts->Add(to_, 1, wxALIGN_CENTER_VERTICAL);
  top->Add(texts, 0, wxEXPAND | wxALL, 6);
  if (withFrom) {
    // Under From, in the order Tab reaches them after To.
    auto* finds = new wxBoxSizer(wxHORIZONTAL);
    finds->Add(regex_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    finds->Add(matchCase_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(finds, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    regex_->MoveAfterInTabOrder(to_);
    matchCase_->MoveAfterInTabOrder(regex_);
  }

  if (page == kSequential) {
    // Labels beside their controls: GTK's spin buttons are too wide for one row.
    auto* grid = new wxFlexGridSizer(2, 4, 2, 6);
    grid->Add(seqLabels_[0], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(startSpin_);
    grid->Add(seqLabels_[1], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(incSpin_);
    grid->Add(seqLabels_[2], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(how_);
    grid->Add(lz_, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    top->Add(grid, 0, wxLEFT | wxRIGHT, 6);
  } else if (page == kConditional) {
    // The place list on a line of its own: GTK's spin buttons are too wide to
    // share one line with it, and squeezed they draw over "To" and "characters".
    top->Add(place_, 0, wxLEFT | wxRIGHT, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(indexSpin_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(indexToLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(countSpin_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(charactersLabel_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, 6);
  }
  host->SetSizer(top, true);
  // A page built later, or a larger font, may need more room than the
  // notebook was given.
  InvalidateBestSize();
  const wxSize need = CalcSizeFromPage(top->GetMinSize());
  const wxSize least = GetMinSize();
  if (need.x > least.x || need.y > least.y) {
    SetMinSize(wxSize(std::max(least.x, need.x), std::max(least.y, need.y)));
    if (onLeastSizeGrown)
      onLeastSizeGrown();
    else if (GetParent())
      GetParent()->Layout();
  }
  // A page still smaller than its rows is laid out by its size event once
  // the notebook has grown: laid out now, its rows would be squeezed below
  // the height GTK's controls need. Should the notebook not grow, the rows
  // are laid out squeezed rather than left where they were made.
  if (host->GetClientSize().y >= top->GetMinSize().y) {
    host->Layout();
  } else {
    CallAfter([this, page] {
      wxWindow* p = pages_[page];
      if (p->GetSizer() && p->GetClientSize().y < p->GetSizer()->GetMinSize().y) p->Layout();
    });
  }
  UpdateRangeEnabled();
}

void ModeNotebook::OnPageChanging(wxBookCtrlEvent& event) {
  event.Skip();
  const int old = event.GetOldSelection();
  if (old < 0 || !panel_) return;
  const bool seq = old == kSequential;
  ints_[seq ? optint::kScopeSequential : optint::kScopeCommon] = panel_->ScopeList()->GetSelection();
  ints_[seq ? optint::kRangeSequential : optint::kRangeCommon] = panel_->RangeList()->GetSelection();
  // Detach the moving boxes; the new page lays them out again.
  pages_[old]->SetSizer(nullptr, true);
}

void ModeNotebook::OnPageChanged(wxBookCtrlEvent& event) {
  event.Skip();
  const int page = event.GetSelection();
  if (page < 0 || page > 2 || !panel_) return;
  if (page == kSequential) BuildSequentialControls();
  if (page == kConditional) BuildConditionalControls();
  const bool seq = page == kSequential;
  panel_->FillLists(seq, ints_[seq ? optint::kScopeSequential : optint::kScopeCommon],
                    ints_[seq ? optint::kRangeSequential : optint::kRangeCommon]);
  LayoutPage(page);
}

void ModeNotebook::UpdateEnabledStates() {
  const bool any = !from_->GetValue().empty() || !to_->GetValue().empty();
  swap_->Enable(any);
  if (panel_) panel_->ClearButton()->Enable(any);
  UpdateRangeEnabled();
  if (onTextsPresent) onTextsPresent(any);
}

void ModeNotebook::UpdateRangeEnabled() {
  if (panel_) panel_->RangeList()->Enable(!from_->GetValue().empty() && Mode() != kConditional);
}

void ModeNotebook::CheckToText() {
  if (!HasInvalidNameChar(to_->GetValue(), regex_->GetValue())) return;
  ShowNativeMessageBox(ToWx(renamerun::kInvalidCharsMessage), toLabel_->GetLabel(), wxOK | wxICON_WARNING,
                       wxGetTopLevelParent(this));
  if (!to_->IsShownOnScreen() || !to_->IsEnabled()) return;
  to_->SetFocus();
  // GTK selects a whole entry that takes the focus, also when its window
  // becomes active again; the next key would replace the text. The caret
  // goes after the last character with nothing selected, now and once the
  // focus has settled.
  auto caretAtEnd = [box = to_] {
    box->SetInsertionPointEnd();
    box->SelectNone();
  };
  caretAtEnd();
  CallAfter(caretAtEnd);
}

std::vector<std::u16string> ModeNotebook::History(bool from) const { return (from ? from_ : to_)->Items(); }

void ModeNotebook::SetHistory(bool from, const std::vector<std::u16string>& items) {
  VrnGradComboBox* box = from ? from_ : to_;
  const wxString text = box->GetValue();
  box->FillFromList(&items, false);
  box->SetMaxCount(capacity_);  // trims a list longer than the capacity
  box->ChangeValue(text);
}

void ModeNotebook::SetHistoryCapacity(int capacity) {
  capacity_ = capacity;
  for (VrnGradComboBox* box : {from_, to_}) {
    const wxString text = box->GetValue();
    box->SetMaxCount(capacity);
    box->ChangeValue(text);
  }
}

void ModeNotebook::AddTextsToHistories() {
  for (VrnGradComboBox* box : {from_, to_}) {
    const wxString text = box->GetValue();
    if (text.empty()) continue;
    box->AddToHistory(FromWx(text));
    box->ChangeValue(text);
  }
}
