// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ComboKeys.h"

#include <wx/combo.h>
#include <wx/odcombo.h>

void CloseListOnEscape(wxComboCtrl* combo) {
  // The window's key hook sees a key before the box does; this one is the
  // box's own and runs first, as the hook passes from the focus upwards.
  combo->Bind(wxEVT_CHAR_HOOK, [combo](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers() || !combo->IsPopupShown()) {
      event.Skip();
      return;
    }
    combo->Dismiss();
    combo->SetFocus();
  });
}

void SizeDropButton(wxComboCtrl* combo) {
  // The toolkit's own box gives its arrow a button about this wide.
  combo->SetButtonPosition(combo->GetCharHeight() + 8, -1, wxRIGHT, 0);
}

namespace {

// The list of a drawn box: a letter typed into the closed box picks the next
// row starting with it, Alt or not; with Alt it is left unhandled, and the
// toolkit gives it to the menu bar.
class MenuKeysPopup : public wxVListBoxComboPopup {
public:
  void OnComboKeyEvent(wxKeyEvent& event) override {
    if (IsMenuKey(event))
      event.Skip();
    else
      wxVListBoxComboPopup::OnComboKeyEvent(event);
  }
  void OnComboCharEvent(wxKeyEvent& event) override {
    if (IsMenuKey(event))
      event.Skip();
    else
      wxVListBoxComboPopup::OnComboCharEvent(event);
  }

private:
  static bool IsMenuKey(const wxKeyEvent& event) { return event.AltDown() && !event.ControlDown(); }
};

}  // namespace

void LeaveMenuKeysToTheWindow(wxOwnerDrawnComboBox* combo) { combo->SetPopupControl(new MenuKeysPopup); }
