// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/DlgChangeShortcut.h"

#include <wx/menuitem.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "controls/TextColours.h"
#include "controls/VrnCaptionPanel.h"
#include "controls/VrnStaticText.h"
#include "controls/wxXiButton.h"
#include "host/gui/Windowing.h"
#include "prefs/PrefPage.h"

namespace {

// Where the last dialog was left; in memory only, for this run.
wxPoint g_position = wxDefaultPosition;

// Used both as the window title and as the title of every message OnOk shows.
constexpr const char* kCaption = "Change Shortcut";

}  // namespace

// g_position is written only in the destructor, and only where the program can place windows
// itself.
wxPoint DlgChangeShortcut::RememberedPosition() { return g_position; }
void DlgChangeShortcut::ForgetPosition() { g_position = wxDefaultPosition; }

DlgChangeShortcut::DlgChangeShortcut(wxWindow* parent, const wxString& commandName, const ShortcutEntry& current,
                                     const ShortcutTable& table, bool gradient)
    : wxDialog(parent, wxID_ANY, kCaption, wxDefaultPosition, wxSize(380, 170),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      table_(table),
      gradient_(gradient) {
  auto* box = new wxBoxSizer(wxVERTICAL);
  auto* name = new wxStaticText(this, wxID_ANY, commandName);
  wxFont bold = GetFont().Bold();
  // The command name is shown bold, at 1.2 times the dialog's font size.
  bold.SetFractionalPointSize(bold.GetFractionalPointSize() * 1.2);
  name->SetFont(bold);
  box->Add(name, 0, wxLEFT | wxRIGHT | wxTOP, 8);

  auto* grid = new wxFlexGridSizer(2, 4, 8);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Current :"), 0, wxALIGN_CENTER_VERTICAL);
  // A key code of 0 means the command has no shortcut yet.
  current_ = new wxStaticText(this, wxID_ANY,
                              current.keyCode != 0 ? "[" + ShortcutText(current) + "]" : wxString("[NONE]"));
  current_->SetForegroundColour(ReadableOn(GetBackgroundColour(), wxColour(128, 128, 128)));
  grid->Add(current_, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, wxID_ANY, "New :"), 0, wxALIGN_CENTER_VERTICAL);
  // One text line high plus 8 pixels of padding.
  capture_ = new VrnCaptionPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, GetCharHeight() + 8));
  capture_->SetCaption("[NONE]");
  grid->Add(capture_, 1, wxEXPAND);
  box->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

  auto* hint = new VrnStaticText(this, "Press keys for its shortcut.");
  box->Add(hint, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  ok_ = new wxXiButton(this, wxID_OK, "&OK", wxSize(64, -1), gradient_);
  cancel_ = new wxXiButton(this, wxID_CANCEL, "Cancel", wxSize(64, -1), gradient_);
  row->Add(ok_, 0, wxRIGHT, 8);
  row->Add(cancel_, 0);
  box->AddStretchSpacer();
  box->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 6);
  SetSizer(box);
  // A fixed size: as given, or larger when the font needs it.
  const wxSize size(std::max(380, box->GetMinSize().x + (GetSize().x - GetClientSize().x)),
                    std::max(170, box->GetMinSize().y + (GetSize().y - GetClientSize().y)));
  SetSize(size);
  // Equal minimum and maximum sizes keep the dialog from being resized.
  SetMinSize(size);
  SetMaxSize(size);

  // Where the compositor places windows, it alone does.
  if (host::CanPlaceWindows()) {
    // The first dialog of a run is centred on its parent; later ones open where the previous one
    // was closed.
    if (g_position == wxDefaultPosition)
      CentreOnParent();
    else
      Move(g_position);
  }

  // OK goes through OnOk, which may refuse the candidate and keep the dialog open; Cancel closes
  // at once with wxID_CANCEL.
  ok_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
  });
  // The hook sees every key before any child control does, and OnCharHook never calls Skip.
  Bind(wxEVT_CHAR_HOOK, &DlgChangeShortcut::OnCharHook, this);
  capture_->SetFocus();
}

DlgChangeShortcut::~DlgChangeShortcut() {
  // Keeps where this dialog was left, for the next one opened in this run.
  if (host::CanPlaceWindows()) g_position = GetPosition();
}

void DlgChangeShortcut::OnCharHook(wxKeyEvent& event) {
  // Not passed on: no key moves the focus, presses a button or closes the dialog.
  HandleKey(event.GetKeyCode());
  // Focus is pulled back to the capture panel after each key, in case it moved.
  if (wxWindow::FindFocus() != capture_) capture_->SetFocus();
}

// Modifier keys add to mask_ and to the display text; the first other key completes the
// combination. E.g. Ctrl, Shift, then K gives flags kCtrl|kShift with key code 'K', while Ctrl
// alone leaves key code 0.
void DlgChangeShortcut::HandleKey(int key) {
  if (key == lastKey_) return;  // auto-repeat, or the same press told twice
  int bit = 0;
  const char* name = nullptr;
  switch (key) {
    case WXK_SHIFT: bit = shortcut::kShift; name = "Shift"; break;
    case WXK_ALT: bit = shortcut::kAlt; name = "Alt"; break;
    case WXK_CONTROL: bit = shortcut::kCtrl; name = "Ctrl"; break;
    default: break;
  }
  if (name) {
    // A modifier already in the mask is not added again, so the display never names it twice.
    if (!(mask_ & bit)) {
      mask_ |= bit;
      // fresh_ means display_ is still just "[", so the first name gets no separator; e.g. Ctrl
      // then Alt shows "[Ctrl + Alt]".
      if (!fresh_) display_ += " + ";
      display_ += name;
    }
    candidate_.flags = mask_;
    // A modifier alone is not a full shortcut, so the key code is cleared.
    candidate_.keyCode = 0;
    capture_->SetCaption(display_ + "]");
    fresh_ = false;
  } else {
    candidate_.flags = mask_;
    candidate_.keyCode = key;
    const wxString text = ShortcutText(candidate_);
    capture_->SetCaption(text.empty() ? wxString("[NONE]") : "[" + text + "]");
    // The next key starts a new combination; the candidate stays.
    mask_ = 0;
    display_ = "[";
    fresh_ = true;
  }
  // Recorded for every kind of key, so the check at the top compares each press with the one just
  // before it.
  lastKey_ = key;
}

void DlgChangeShortcut::OnOk() {
  // Both checks run first; a non-empty refusal is reported ahead of any conflict.
  const int conflict = FindShortcutConflict(candidate_, table_);
  const wxString refusal = ShortcutRefusal(candidate_);
  if (!refusal.empty()) {
    prefpage::Ask(this, gradient_, wxOK | wxICON_EXCLAMATION, refusal, kCaption);
  } else if (conflict >= 0) {
    // A non-negative result is the index of the table entry already using the combination; when
    // its menu item is null, an empty name is shown.
    const wxMenuItem* item = table_[conflict].item;
    prefpage::Ask(this, gradient_, wxOK | wxICON_EXCLAMATION,
                  wxString::Format("The shortcut is already assigned to [%s]\n\nPlease try different one.",
                                   item ? item->GetItemLabelText() : wxString()),
                  kCaption);
  } else if (conflict == -2) {
    prefpage::Ask(this, gradient_, wxOK | wxICON_EXCLAMATION,
                  wxString::Format("Error!\n\nNo normal key has been assigned to %s.\n\nPlease retry!",
                                   "the current command"),
                  kCaption);
  } else {
    // Only a candidate with no refusal and no conflict closes the dialog.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
    return;
  }
  // After any message the dialog stays open and the capture panel takes the focus again for
  // another try.
  capture_->SetFocus();
}
