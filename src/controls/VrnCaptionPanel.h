// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bordered panel showing one line of text centred (the key a shortcut
// editor captures, for one).
#include <wx/panel.h>

class VrnCaptionPanel : public wxPanel {
public:
  VrnCaptionPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

  void SetCaption(const wxString& caption);
  const wxString& Caption() const { return caption_; }

private:
  void OnPaint(wxPaintEvent& event);

  wxString caption_;
};
