// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks for one line of text: a prompt, a text field, OK and Cancel.
#include <string>

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;
class wxXiButton;

namespace Dlgiq {
inline constexpr wxWindowID kId = 11348;
}

class DlgInputQuery : public wxDialog {
public:
  explicit DlgInputQuery(const wxString& title);

  void SetPrompt(const wxString& prompt);
  // Shows the value with the caret after its last character, nothing selected.
  void SetValue(const wxString& value);
  wxString GetValue() const;
  // Sets both buttons' gradient flag and redraws them.
  void SetGradient(bool on);

  wxStaticText* Prompt() const { return prompt_; }
  wxTextCtrl* Field() const { return field_; }
  wxXiButton* OkButton() const { return ok_; }
  wxXiButton* CancelButton() const { return cancel_; }

private:
  wxStaticText* prompt_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxXiButton* ok_ = nullptr;
  wxXiButton* cancel_ = nullptr;
};

// Runs the dialog. True when the user confirmed; value then holds the
// field's text unchanged. Otherwise value is left as it was.
bool InputQuery(const wxString& prompt, wxString& value, const wxString& title, bool gradient);
bool InputQuery(const wxString& prompt, std::u16string& value, const wxString& title, bool gradient);
