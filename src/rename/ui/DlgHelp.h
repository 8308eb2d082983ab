// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain text shown in a dialog: a read-only multi-line box filling the
// dialog and an OK button 100 pixels wide below it. The list of entries a
// rename could not rename is shown in one.
#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

class DlgHelp : public wxDialog {
public:
  DlgHelp(wxWindow* parent, const wxString& title, const wxString& text, const wxSize& size = wxSize(520, 320));

  wxString Text() const;
  wxTextCtrl* TextBox() const { return text_; }
  wxButton* OkButton() const { return ok_; }

private:
  wxTextCtrl* text_ = nullptr;
  wxButton* ok_ = nullptr;
};
