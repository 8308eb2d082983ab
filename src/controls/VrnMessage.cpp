// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnMessage.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "controls/DlgVrnMsg.h"
#include "controls/WxText.h"
#include "foundation/Message.h"
#include "host/gui/Windowing.h"

namespace {

// One message state per process: GUI thread only.
struct MessageState {
  DlgVrnMsg* open = nullptr;
  wxPoint lastPosition{-1, -1};
  bool gradient = true;
};

MessageState& State() {
  static MessageState state;
  return state;
}

}  // namespace

wxString MessageTitle(const wxString& caption) {
  const wxString app = "Tavirune";
  return caption.empty() ? app : app + " - " + caption;
}

int ShowMessage(bool gradient, long style, wxWindow* parent, const wxString& text, const wxString& title,
                unsigned char* checkCell) {
  MessageState& state = State();
  if (state.open && state.open->Text() == text && state.open->GetTitle() == title) return state.open->ResultCode();

  const wxPoint savedPointer = wxGetMousePosition();
  DlgVrnMsg dialog(parent, title, style, text, gradient, checkCell);
  // Where the compositor places windows there is no place to go back to,
  // and the place read back is none to keep.
  const bool canPlace = host::CanPlaceWindows();
  if (canPlace && state.lastPosition.x >= 0) {
    // Where the user left the last one, but never off the screen.
    const wxRect at(state.lastPosition, dialog.GetSize());
    dialog.Move(DlgVrnMsg::KeepOnArea(at, DlgVrnMsg::WorkAreaFor(parent)).GetPosition());
  }

  // A different message may open over this one; the outer one is restored
  // as "the open message" when this one closes.
  DlgVrnMsg* outer = state.open;
  state.open = &dialog;
  // The pointer moves once the dialog is on screen: a window not yet shown
  // has no place to move to.
  dialog.CallAfter([&dialog] { dialog.PointAtWidestButton(); });
  const int result = dialog.ShowModal();
  state.open = outer;

  if (canPlace) state.lastPosition = dialog.GetPosition();
  if (dialog.WasShown()) dialog.WarpPointer(dialog.ScreenToClient(savedPointer).x, dialog.ScreenToClient(savedPointer).y);
  return result;
}

wxPoint LastMessagePosition() { return State().lastPosition; }

void SetMessageGradient(bool on) { State().gradient = on; }
bool MessageGradient() { return State().gradient; }

void InstallGuiMessageFunction() {
  SetMessageFunction([](int style, std::u16string_view text, std::u16string_view caption, unsigned char* checkCell) {
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (parent && !parent->IsShown()) parent = nullptr;
    return ShowMessage(MessageGradient(), style, parent, ToWx(text), MessageTitle(ToWx(caption)), checkCell);
  });
}

int ShowNativeMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  return wxMessageBox(text, caption, style, parent);
}
