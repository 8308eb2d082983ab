// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DlgInputQuery.h"

#include <algorithm>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include "controls/ScreenArea.h"
#include "controls/TextScale.h"
#include "controls/WxText.h"
#include "controls/wxXiButton.h"

DlgInputQuery::DlgInputQuery(const wxString& title)
    : wxDialog(nullptr, Dlgiq::kId, title, wxDefaultPosition, wxSize(560, 130),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog") {
  auto* root = new wxBoxSizer(wxVERTICAL);
  prompt_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
  root->Add(prompt_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  field_ = new wxTextCtrl(this, wxID_ANY);
  KeepThemeHeight(field_);
  root->Add(field_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  ok_ = new wxXiButton(this, wxID_OK, wxGetStockLabel(wxID_OK), wxDefaultSize, true, wxBORDER_NONE);
  cancel_ = new wxXiButton(this, wxID_CANCEL, wxGetStockLabel(wxID_CANCEL), wxDefaultSize, true, wxBORDER_NONE);
  SetButtonIcon(ok_, "btn/ok.png");
  SetButtonIcon(cancel_, "btn/cancel.png");
  buttons->Add(ok_, 0, wxALL, 5);
  buttons->Add(cancel_, 0, wxALL, 5);
  buttons->AddStretchSpacer();
  root->Add(buttons, 0, wxEXPAND);
  ok_->SetDefault();

  SetSizer(root);
  SetMinSize(wxSize(560, 130));
  // Never cut the rows off where the theme's text field is taller than the
  // fixed size allows for.
  const wxSize needed = ClientToWindowSize(root->GetMinSize());
  SetSize(wxSize(std::max(560, needed.x), std::max(130, needed.y)));
  SetMinSize(GetSize());
  Layout();

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    event.Skip();
    field_->SetFocus();
  });
  // GTK selects an entry's whole text when it takes the focus; the value is
  // meant to be shown with the caret after it, nothing selected.
  field_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    CallAfter([this] {
      const long end = field_->GetLastPosition();
      field_->SetSelection(end, end);
    });
  });
}

void DlgInputQuery::SetPrompt(const wxString& prompt) {
  prompt_->SetLabelText(prompt);
  // The whole prompt in sight: the dialog grows for it, and a prompt wider
  // than most of the screen goes onto more lines.
  const wxRect area = WorkAreaOf(this);
  const int frame = GetSize().x - GetClientSize().x;
  const int widest = area.width * 4 / 5 - frame - 10;
  if (prompt_->GetBestSize().x > widest) prompt_->Wrap(widest);
  const wxSize needed = ClientToWindowSize(GetSizer()->GetMinSize());
  const wxSize size(std::max(GetSize().x, needed.x), std::max(GetSize().y, needed.y));
  if (size != GetSize()) {
    SetMinSize(size);
    SetSize(size);
    Layout();
  }
}

void DlgInputQuery::SetValue(const wxString& value) {
  field_->ChangeValue(value);
  field_->SetInsertionPointEnd();
  const long end = field_->GetLastPosition();
  field_->SetSelection(end, end);
}

wxString DlgInputQuery::GetValue() const { return field_->GetValue(); }

void DlgInputQuery::SetGradient(bool on) {
  for (wxXiButton* button : {ok_, cancel_}) {
    button->SetGradient(on);
    button->Refresh();
  }
}

bool InputQuery(const wxString& prompt, wxString& value, const wxString& title, bool gradient) {
  DlgInputQuery dialog(title);
  dialog.SetPrompt(prompt);
  dialog.SetValue(value);
  dialog.SetGradient(gradient);
  switch (dialog.ShowModal()) {
    case wxID_OK:
    case wxID_YES:
    case wxID_YESTOALL:
    case wxYES:
    case wxOK:
    case 240:  // the affirmative codes a modal end may carry
      value = dialog.GetValue();
      return true;
    default:
      return false;
  }
}

bool InputQuery(const wxString& prompt, std::u16string& value, const wxString& title, bool gradient) {
  wxString text = ToWx(value);
  if (!InputQuery(prompt, text, title, gradient)) return false;
  value = FromWx(text);
  return true;
}
