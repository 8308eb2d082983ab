// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: a borderless white box with the logo, the version, a short
// description and the web link, framed by three grey rings. Any text or the
// box itself drags it; a click or Escape closes it.
#include <wx/dialog.h>
#include <wx/timer.h>

class VrnURLPanel;
class wxGenericStaticText;

namespace aboutids {
inline constexpr int kAboutBox = 4101;
}  // namespace aboutids

class DlgAbout : public wxDialog {
public:
  // pos: where the box was left last time, or wxDefaultPosition.
  DlgAbout(wxWindow* parent, const wxPoint& pos);

  int ShowModal() override;
  // Takes the box apart before it goes: no more painting, hidden, children
  // destroyed.
  void Dismantle();

  VrnURLPanel* LinkPanel() const { return link_; }
  wxGenericStaticText* VersionText() const { return version_; }
  wxGenericStaticText* LicenceText() const { return licence_; }

  // The rings just inside the client area, from the outside in.
  static wxColour RingColour(int ring);

private:
  wxGenericStaticText* AddText(wxSizer* sizer, const wxString& text, const wxFont& font, int flags);
  void WatchMouse(wxWindow* window);
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void Finish();

  VrnURLPanel* link_ = nullptr;
  wxGenericStaticText* version_ = nullptr;
  wxGenericStaticText* licence_ = nullptr;
  wxPoint requested_;
  wxTimer warpTimer_;
  bool dragging_ = false;
};

// The Credits message: the authors of the toolkit and the translators.
wxString CreditsText();
