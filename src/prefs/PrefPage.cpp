// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/PrefPage.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include "controls/TextColours.h"
#include "controls/VrnGradComboBox.h"
#include "controls/VrnMessage.h"
#include "controls/WxText.h"
#include "foundation/NameCheck.h"
#include "host/gui/Accessibility.h"
#include "prefs/DlgPref.h"

// Uses two-step Create so the page is a scrollable window in both directions, scrolling by 8
// pixels.
PrefPage::PrefPage(wxWindow* parent, DlgPref& dialog)
    : dialog_(dialog) {
  Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL);
  SetScrollRate(8, 8);
}

PrefHost& PrefPage::Host() { return dialog_.Host(); }
bool PrefPage::Gradient() const { return dialog_.Gradient(); }
void PrefPage::Recolour() { dialog_.RecolourPage(this); }

namespace prefpage {

wxColour SchemeColour(std::int32_t c) { return wxColour(colours::Red(c), colours::Green(c), colours::Blue(c)); }

// A dark theme with the scheme's default foreground and background uses the system list colours
// instead. Any customised pair is used as stored.
PaneColours PaneColoursOf(const colours::Scheme& scheme) {
  constexpr colours::Scheme defaults = colours::DefaultScheme();
  const bool defaultPair = scheme[colours::kForeground] == defaults[colours::kForeground] &&
                           scheme[colours::kBackground] == defaults[colours::kBackground];
  if (defaultPair && ThemeIsDark())
    return {wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT), wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX)};
  return {SchemeColour(scheme[colours::kForeground]), SchemeColour(scheme[colours::kBackground])};
}

void ColourTexts(wxWindow* root, const wxColour& fg, const wxColour& bg) {
  // A disabled control must still look disabled: its text goes halfway to the background.
  const wxColour greyed((fg.Red() + bg.Red()) / 2, (fg.Green() + bg.Green()) / 2, (fg.Blue() + bg.Blue()) / 2);
  for (wxWindow* child : root->GetChildren()) {
    // dynamic_cast, not wxDynamicCast: that macro first static_casts the
    // window to the class asked for, undefined for a window of another class.
    if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child) ||
        dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxStaticBox*>(child) || dynamic_cast<wxPanel*>(child)) {
      child->SetForegroundColour(child->IsEnabled() ? fg : greyed);
      child->SetBackgroundColour(bg);
      child->Refresh();
    }
    // Recurses into every child, coloured or not, so controls inside static boxes and panels are
    // reached too.
    ColourTexts(child, fg, bg);
  }
}

int Ask(wxWindow* parent, bool gradient, long style, const wxString& text, const wxString& caption) {
  return ShowMessage(gradient, style, parent, text, MessageTitle(caption));
}

void LinkLabel(wxWindow* label, wxWindow* field) {
  host::a11y::LinkLabel(label, field);
  // For a combo with an inner text control, the label is linked to that control as well, so the
  // field is named wherever the focus lands.
  if (auto* combo = dynamic_cast<VrnGradComboBox*>(field); combo && combo->GetTextCtrl())
    host::a11y::LinkLabel(label, combo->GetTextCtrl());
}

wxString PreferencesCaption() { return wxGetStockLabel(wxID_PREFERENCES, wxSTOCK_NOFLAGS); }

// Returns true when the text has no invalid path character. Otherwise it lists the forbidden
// characters in a native warning and returns false.
bool CheckInterposerChars(wxWindow* parent, const wxString& text, const wxString& caption) {
  if (!HasInvalidPathChar(FromWx(text))) return true;
  wxString message = "The following chararacters are not allowed for a file path or a directory name:\n\n";
  message += ToWx(kInvalidPathChars);
  ShowNativeMessageBox(message, caption, wxOK | wxICON_WARNING, parent);
  return false;
}

// On invalid text it shows the page, warns twice, focuses the combo, refuses the close and leaves
// history unchanged. Otherwise it records the text in the combo's history and copies the combo's
// items into history.
bool ApplyInterposer(DlgPref& dialog, int page, VrnGradComboBox* combo, std::vector<std::u16string>& history,
                     const wxString& notUpdated, const wxString& notUpdatedCaption) {
  const wxString text = combo->GetValue();
  if (HasInvalidPathChar(FromWx(text))) {
    dialog.SelectPage(page);
    CheckInterposerChars(&dialog, text, "Sequential Settings");
    Ask(&dialog, dialog.Gradient(), wxOK | wxICON_EXCLAMATION, notUpdated, notUpdatedCaption);
    combo->SetFocus();
    dialog.RefuseClose();
    return false;
  }
  combo->AddToHistory(FromWx(text));
  // The host's history is replaced as a whole by the combo's items.
  history = combo->Items();
  return true;
}

}  // namespace prefpage
