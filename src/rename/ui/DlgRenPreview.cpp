// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/DlgRenPreview.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/wrapsizer.h>

#include "browse/ui/VrnDirList.h"
#include "browse/ui/VrnFileListViewABC.h"
#include "controls/ScreenArea.h"
#include "controls/TextColours.h"
#include "controls/VrnStaticText.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"
#include "host/Names.h"
#include "host/gui/Accessibility.h"
#include "host/Paths.h"
#include "rename/ClashCheck.h"
#include "rename/ui/DlgEditNames.h"
#include "rename/ui/PreviewRow.h"
#include "rename/ui/RenameSteps.h"

namespace {

const wxColour kFileInfoBackground(255, 255, 230);
const wxColour kFileInfoText(40, 105, 130);
const wxColour kDirectoryInfoText(110, 60, 150);
const wxColour kClashText(170, 40, 0);

// A path as the user reads it: the host path.
wxString PathForUser(std::u16string_view internal) { return ToWx(host::ShownPath(internal)); }

}  // namespace

DlgRenPreview::DlgRenPreview(const Links& links, bool maximised)
    : links_(links),
      maximised_(maximised),
      // Before the dialog shows (the first clash check) its progress is the main window's.
      steps_(std::make_unique<RenameSteps>([this]() -> wxWindow* { return IsShown() ? this : GetParent(); })) {}

DlgRenPreview::~DlgRenPreview() {
  // The handlers go with the dialog; the list must not report into a
  // half-destroyed dialog while its rows are freed.
  if (list_) list_->SetEventsSuppressed(true);
}

bool DlgRenPreview::Build(wxWindow* parent, bool gradientButtons, const wxPoint& pos, const wxSize& size) {
  if (!wxDialog::Create(parent, kId, "Preview Rename Results", pos, size,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER))
    return false;

  auto* box = new wxBoxSizer(wxVERTICAL);
  auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
  // The count of clashes goes under the status when a narrow dialog has no
  // room for it beside a long one.
  auto* statusTexts = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
  status_ = new wxStaticText(this, wxID_ANY, wxString());
  statusTexts->Add(status_, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 12);
  clashLabel_ = new wxStaticText(this, wxID_ANY, wxString());
  clashLabel_->SetForegroundColour(kClashText);
  clashLabel_->Hide();
  statusTexts->Add(clashLabel_, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 8);
  statusRow->Add(statusTexts, 1, wxALIGN_CENTRE_VERTICAL);
  // Up here, so the row of Rename Now and Cancel keeps to the dialog's
  // narrowest width.
  editText_ = new wxXiButton(this, wxID_ANY, "&Edit as Text...", wxSize(110, 24), gradientButtons);
  statusRow->Add(editText_, 0, wxALIGN_CENTRE_VERTICAL);
  box->Add(statusRow, 0, wxEXPAND | wxALL, 5);

  list_ = new PreviewCheckList(this, kListId, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME);
  host::a11y::Describe(list_, host::a11y::Role::List, "Rename Results");
  box->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

  auto* infoRow = new wxBoxSizer(wxHORIZONTAL);
  info_ = new VrnStaticText(this, "Select one for its original name.", wxST_NO_AUTORESIZE);
  info_->SetAlignment(wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
  info_->SetMargins(4, 0, 4, 0);
  info_->SetMinSize(wxSize(-1, GetCharHeight() + 8));
  if (links_.directoryMode) {
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    info_->SetBackgroundColour(face);
    info_->SetForegroundColour(ReadableOn(face, kDirectoryInfoText));
  } else {
    info_->SetBackgroundColour(kFileInfoBackground);
    info_->SetForegroundColour(kFileInfoText);
  }
  infoRow->Add(info_, 1, wxEXPAND | wxRIGHT, 5);
  fullPath_ = new wxCheckBox(this, kFullPathId, "Full Path");
  infoRow->Add(fullPath_, 0, wxALIGN_CENTRE_VERTICAL);
  box->Add(infoRow, 0, wxEXPAND | wxALL, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  buttonRow->AddSpacer(5);
  checkAll_ = new wxCheckBox(this, kCheckAllId, "Check All / None");
  checkAll_->SetValue(true);
  buttonRow->Add(checkAll_, 0, wxALIGN_CENTRE_VERTICAL);
  buttonRow->AddStretchSpacer();
  renameNow_ = new wxXiButton(this, kRenameNowId, "Rename &Now", wxSize(96, 26), gradientButtons);
  buttonRow->Add(renameNow_, 0, wxALIGN_CENTRE_VERTICAL);
  buttonRow->AddSpacer(5);
  cancel_ = new wxXiButton(this, kCancelId, wxGetStockLabel(wxID_CANCEL), wxSize(96, 26), gradientButtons);
  buttonRow->Add(cancel_, 0, wxALIGN_CENTRE_VERTICAL);
  buttonRow->AddSpacer(10);
  box->Add(buttonRow, 0, wxEXPAND | wxBOTTOM, 6);
  SetSizer(box);
  host::a11y::Describe(this, host::a11y::Role::Dialog, GetTitle());

  renameNow_->SetDefault();
  renameNow_->Disable();
  // Escape is ours (it ends with 16); the toolkit would end with wxID_CANCEL.
  SetEscapeId(wxID_NONE);

  renameNow_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kRenameNow); });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kCancel); });
  editText_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditAsText(); });
  list_->Bind(wxEVT_CHECKLISTBOX, &DlgRenPreview::OnRowToggled, this);
  list_->Bind(wxEVT_LISTBOX, &DlgRenPreview::OnRowSelected, this);
  checkAll_->Bind(wxEVT_CHECKBOX, &DlgRenPreview::OnCheckAll, this);
  fullPath_->Bind(wxEVT_CHECKBOX, &DlgRenPreview::OnFullPath, this);
  BindKeys(this);
  for (wxWindow* child : GetChildren()) BindKeys(child);
  // A new width may leave room for the name and the reason on one line, or not.
  info_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] { FitInfoLines(); });
  });
  // The toolkit centres a modal dialog on its parent as it shows it, and a
  // window manager places it as it likes; the dialog belongs where it was
  // placed, wholly on the screen.
  if (pos != wxDefaultPosition) {
    placedAt_ = pos;
    HoldPlaceWhenShown(this, [this] { return placedAt_; });
  } else {
    HoldPlaceWhenShown(this);
  }

  // The keys act on the list first; it shows where its focus is.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    event.Skip();
    CallAfter([this] {
      if (list_->IsShownOnScreen()) list_->SetFocus();
    });
  });

  // The rectangle a maximised dialog returns to, kept for the next opening.
  normalRect_ = wxRect(pos == wxDefaultPosition ? GetPosition() : pos, size == wxDefaultSize ? GetSize() : size);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    TrackNormalRect();
    event.Skip();
  });
  Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
    TrackNormalRect();
    event.Skip();
  });

  UpdatePreviewState(CountChecked());
  if (maximised_) Maximize(true);
  return true;
}

void DlgRenPreview::BindKeys(wxWindow* window) { window->Bind(wxEVT_KEY_DOWN, &DlgRenPreview::OnKeyDown, this); }

void DlgRenPreview::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) {
    EndModal(kCancel);
    return;
  }
  event.Skip();
}

void DlgRenPreview::EndModal(int code) {
  maximised_ = IsMaximized();
  closedRect_ = maximised_ ? normalRect_ : GetRect();
  // The rows are no longer marked: the folder's names need not stay
  // alive while the renames and the re-listing run.
  directoryNames_.reset();
  wxDialog::EndModal(code);
}

void DlgRenPreview::TrackNormalRect() {
  if (IsShown() && !IsMaximized() && !IsIconized()) normalRect_ = GetRect();
}

// ---------------------------------------------------------------- preview list

std::int64_t DlgRenPreview::AppendRow(std::unique_ptr<PreviewRow> row) { return list_->AddRow(std::move(row)); }

std::int64_t DlgRenPreview::RowCount() const { return list_->RowCount(); }

const PreviewRow* DlgRenPreview::RowAt(std::int64_t i) const { return list_->RowAt(i); }

bool DlgRenPreview::IsRowChecked(std::int64_t i) const { return list_->IsChecked(i); }

void DlgRenPreview::BeginAppend() { list_->Freeze(); }

void DlgRenPreview::EndAppend() {
  list_->SyncRowCount();
  list_->Thaw();
}

std::int64_t DlgRenPreview::CountChecked() const { return list_->CheckedCount(); }

void DlgRenPreview::UpdatePreviewState(std::int64_t checked) {
  checkAll_->SetValue(checked > 0 && checked == RowCount());
  renameNow_->Enable(checked > 0);
  status_->SetLabel(checked > 0 ? wxString::Format("%lld item(s) will be renamed.", static_cast<long long>(checked))
                                : wxString("No item selected for renaming."));
}

// ---------------------------------------------------------------- clashes and the text editor

bool DlgRenPreview::CheckClashes(std::shared_ptr<const DirectoryNames> names) {
  directoryNames_ = std::move(names);
  return MarkClashes();
}

// The check marks or names changed: count again, and mark the clashes again.
void DlgRenPreview::RowsChanged() {
  UpdatePreviewState(CountChecked());
  MarkClashes();
}

bool DlgRenPreview::MarkClashes() {
  if (!directoryNames_) return true;
  bool cancelled = false;
  list_->SetClashes(FindClashes(*directoryNames_, *this, steps_.get(), &cancelled));
  const std::int64_t clashes = list_->ClashCount();
  // Cancelled, the marks are unknown rather than none.
  const bool shown = clashes > 0 || cancelled;
  if (cancelled)
    clashLabel_->SetLabel("Clashes not checked");
  else if (clashes > 0)
    clashLabel_->SetLabel(ToWx(clashtext::CountLabel(clashes)));
  if (clashLabel_->IsShown() != shown) {
    clashLabel_->Show(shown);
    Layout();
  }
  if (selectedRow_ >= 0) ShowSelectedRow(false);
  return !cancelled;
}

void DlgRenPreview::EditAsText() {
  if (RowCount() == 0) return;
  DlgEditNames editor(this, *this, static_cast<wxXiButton*>(renameNow_)->Gradient());
  if (!editor.Ready() || editor.ShowModal() != wxID_OK) return;
  {
    // Taken whole: the text was accepted, so every line goes in.
    ScopedStep step(steps_.get(), RenameStep::Apply, RowCount());
    for (std::int64_t r = 0; r < RowCount(); ++r) {
      step.Done(r);
      const DlgEditNames::Line& line = editor.LineAt(r);
      if (line.changed) list_->SetRow(r, line.name, !line.sameAsOld);
    }
  }
  list_->Refresh();
  RowsChanged();
}

// ---------------------------------------------------------------- handlers

void DlgRenPreview::OnRowToggled(wxCommandEvent&) {
  if (!bulkUpdate_) RowsChanged();
}

void DlgRenPreview::OnCheckAll(wxCommandEvent&) {
  const bool on = checkAll_->GetValue();
  bulkUpdate_ = true;
  list_->Freeze();
  try {
    list_->CheckAll(on);
  } catch (...) {
    list_->Thaw();
    bulkUpdate_ = false;
    throw;
  }
  list_->Thaw();
  list_->Refresh();
  bulkUpdate_ = false;
  RowsChanged();
}

void DlgRenPreview::OnRowSelected(wxCommandEvent& event) {
  selectedRow_ = event.GetInt();
  ShowSelectedRow();
}

void DlgRenPreview::OnFullPath(wxCommandEvent&) {
  if (selectedRow_ >= 0) ShowSelectedRow(false);
}

void DlgRenPreview::ShowSelectedRow(bool lookUp) {
  const RowName* oldName = list_->OldNameAt(selectedRow_);
  if (!oldName) return;
  wxString text = ToWx(host::VisibleName(oldName->View()));
  if (fullPath_->GetValue() && links_.directories) {
    wxString folder = PathForUser(links_.directories->GetDirNoSep() + u"\\");
    if (!folder.EndsWith("/")) folder += "/";  // the root is "/" already
    text = folder + text;
  }
  wxString reason;
  if (const RowClash* clash = list_->ClashAt(selectedRow_); clash && clash->IsClash())
    reason = wxString::FromUTF8("  \u2014  ") + ToWx(clashtext::Reason(*clash));
  // A long name gives way in its middle; the reason is always read whole,
  // and the whole line is in the tooltip.
  info_->SetLabelKeepingTail(wxControl::EscapeMnemonics(text), reason);
  info_->SetToolTip(text + reason);
  FitInfoLines();
  info_->Refresh();
  info_->Update();

  if (!lookUp) return;
  selectedCandidate_ = -1;
  if (!links_.candidates) return;
  VrnFileListViewABC* candidates = links_.candidates;
  selectedCandidate_ = candidates->FindByName(oldName->View());
  if (selectedCandidate_ < 0) return;
  const long item = static_cast<long>(selectedCandidate_);
  for (long sel = candidates->NextSelected(-1); sel != -1; sel = candidates->NextSelected(sel))
    if (sel != item) candidates->SetItemState(sel, 0, wxLIST_STATE_SELECTED);
  candidates->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  candidates->EnsureVisible(item);
  if (list_->IsShownOnScreen() && list_->IsEnabled()) list_->SetFocus();
}

// Where a long name would leave little beside the reason of a clash, the
// info line takes a second line for the reason.
void DlgRenPreview::FitInfoLines() {
  const int lines = info_->WantsTwoLines() ? 2 : 1;
  const int height = lines * GetCharHeight() + 8;
  if (info_->GetMinSize().y == height) return;
  info_->SetMinSize(wxSize(-1, height));
  Layout();
}

// ---------------------------------------------------------------- as the user would

void DlgRenPreview::SelectRow(int row) {
  if (row < 0 || row >= static_cast<int>(list_->GetItemCount())) return;
  list_->SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, kListId);
  event.SetEventObject(list_);
  event.SetInt(row);
  list_->ProcessWindowEvent(event);
}

void DlgRenPreview::SetCheckAll(bool on) {
  checkAll_->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, kCheckAllId);
  event.SetEventObject(checkAll_);
  event.SetInt(on ? 1 : 0);
  checkAll_->ProcessWindowEvent(event);
}

void DlgRenPreview::SetFullPath(bool on) {
  fullPath_->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, kFullPathId);
  event.SetEventObject(fullPath_);
  event.SetInt(on ? 1 : 0);
  fullPath_->ProcessWindowEvent(event);
}
