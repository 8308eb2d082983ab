#include "controls/ComboKeys.h"

#include <wx/combo.h>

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
