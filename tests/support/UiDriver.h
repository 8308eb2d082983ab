// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives real windows as a user does: keys and clicks go through the X server
// (wxUIActionSimulator), and the test waits, with the event loop running,
// until the program has answered them.
//
//   testenv::WhenShown<DlgRenPreview>([&](DlgRenPreview& dlg) {
//     testenv::FocusOn(dlg.List());
//     wxUIActionSimulator().Char(WXK_RETURN);
//     ...
//   });
//   command.OnRenameCommand();   // the script runs inside the dialog's modal loop
#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace testenv {

// Runs events until done() holds or ms have passed; returns done().
inline bool RunUntil(const std::function<bool()>& done, int ms = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
}

// Lets the windows settle (paint, place, take focus) for a while.
inline void Settle(int ms = 150) {
  RunUntil([] { return false; }, ms);
}

// Gives the keyboard focus to a control of a shown window, the window raised
// and active first, as a click into it would; true once the focus is there.
inline bool FocusOn(wxWindow* control) {
  wxWindow* top = wxGetTopLevelParent(control);
  if (!top) return false;
  top->Raise();
  RunUntil([top] { return static_cast<wxTopLevelWindow*>(top)->IsActive(); }, 2000);
  control->SetFocus();
  return RunUntil([control] {
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* w = focus; w; w = w->GetParent())
      if (w == control) return true;
    return false;
  }, 2000);
}

// Types a key (with modifiers) through the X server and lets it arrive.
inline void Press(int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator sim;
  sim.Char(key, modifiers);
  Settle(80);
}

// Runs script once a window of type T is shown, from inside its modal loop;
// a dialog the script left open is ended with wxID_ABORT so that the test
// never hangs. Polls every 20 ms.
template <class T>
void WhenShown(std::function<void(T&)> script) {
  auto* timer = new wxTimer;
  timer->Bind(wxEVT_TIMER, [timer, script](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows) {
      T* found = dynamic_cast<T*>(w);
      if (!found || !found->IsShownOnScreen()) continue;
      timer->Stop();
      Settle();
      script(*found);
      if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) {
        bool stillThere = false;
        for (wxWindow* t : wxTopLevelWindows) stillThere = stillThere || t == w;
        if (stillThere) dialog->EndModal(wxID_ABORT);
      }
      wxTheApp->CallAfter([timer] { delete timer; });
      return;
    }
  });
  timer->Start(20);
}

}  // namespace testenv
