// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A web link in a white panel with a thin border: the text sits centred,
// shows a hand cursor, turns underlined, bold and blue while the pointer is
// on it, and opens its address in the default web browser when clicked.
#include <functional>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>

class wxGenericStaticText;

namespace aboutids {
inline constexpr int kUrlPanel = 11328;
inline constexpr int kUrlText = 11329;
}  // namespace aboutids

class VrnURLPanel : public wxPanel {
public:
  explicit VrnURLPanel(wxWindow* parent);

  // The text is also the address opened.
  void SetLink(const wxString& text);
  const wxString& Link() const { return link_; }

  bool Hover() const { return hover_; }
  // Switches the hover look; the text is centred again and redrawn.
  void SetHover(bool on);
  wxGenericStaticText* LinkText() const { return text_; }

  // What opens an address: the desktop's default browser, unless a test has
  // put a handler of its own here (an empty one restores the browser).
  using Opener = std::function<void(const wxString& address)>;
  static void SetOpener(Opener opener);

private:
  void CentreText();
  void OnTextMotion(wxMouseEvent& event);
  void OnPanelMotion(wxMouseEvent& event);
  void OnTextLeftUp(wxMouseEvent& event);
  void OnSize(wxSizeEvent& event);

  wxGenericStaticText* text_ = nullptr;
  wxString link_;
  bool hover_ = false;
  wxColour normalColour_;
  wxColour hoverColour_{0, 0, 255};
  wxFont font_;
};
