// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename/ui/DlgHelp.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

// The text box takes all the height left over. The OK button is the affirmative, default and
// focused control, so Enter closes the dialog. The dialog is centred only when it has a parent.
DlgHelp::DlgHelp(wxWindow* parent, const wxString& title, const wxString& text, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* box = new wxBoxSizer(wxVERTICAL);
  text_ = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                         wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
  box->Add(text_, 1, wxEXPAND | wxALL, 4);
  ok_ = new wxButton(this, wxID_OK, wxGetStockLabel(wxID_OK), wxDefaultPosition, wxSize(100, -1));
  box->Add(ok_, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 6);
  SetSizer(box);
  SetAffirmativeId(wxID_OK);
  ok_->SetDefault();
  ok_->SetFocus();
  if (parent) CentreOnParent();
}

// Returns the box's current contents.
wxString DlgHelp::Text() const { return text_->GetValue(); }
