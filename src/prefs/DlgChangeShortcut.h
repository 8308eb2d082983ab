// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captures a key combination for one command. Every key pressed while the
// dialog is open is taken as part of the shortcut, Enter, Escape and Tab
// included: the dialog closes only through its buttons or its close box.
#include <wx/dialog.h>

#include "prefs/ShortcutTable.h"

class VrnCaptionPanel;
class wxStaticText;
class wxXiButton;

class DlgChangeShortcut : public wxDialog {
public:
  // table: the working table the candidate is checked against.
  DlgChangeShortcut(wxWindow* parent, const wxString& commandName, const ShortcutEntry& current,
                    const ShortcutTable& table, bool gradient);
  ~DlgChangeShortcut() override;

  // The key combination entered so far; key code 0 while none.
  const ShortcutEntry& Candidate() const { return candidate_; }
  VrnCaptionPanel* CapturePanel() const { return capture_; }
  wxStaticText* CurrentText() const { return current_; }
  wxXiButton* OkButton() const { return ok_; }
  wxXiButton* CancelButton() const { return cancel_; }

  // One key press as the dialog sees it (the key hook calls it).
  void HandleKey(int keyCode);
  // The position the next dialog opens at; wxDefaultPosition until one closed.
  static wxPoint RememberedPosition();
  static void ForgetPosition();

private:
  void OnCharHook(wxKeyEvent& event);
  void OnOk();

  const ShortcutTable& table_;
  bool gradient_ = false;
  int lastKey_ = 0;
  int mask_ = 0;
  bool fresh_ = true;
  wxString display_ = "[";
  ShortcutEntry candidate_;

  wxStaticText* current_ = nullptr;
  VrnCaptionPanel* capture_ = nullptr;
  wxXiButton* ok_ = nullptr;
  wxXiButton* cancel_ = nullptr;
};
