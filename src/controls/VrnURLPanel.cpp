// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnURLPanel.h"

#include <algorithm>
#include <wx/generic/stattextg.h>

#include "host/Shell.h"

namespace {

// One function-local opener shared by every panel. It is empty until SetOpener sets it.
VrnURLPanel::Opener& CurrentOpener() {
  static VrnURLPanel::Opener opener;
  return opener;
}

void OpenInBrowser(const wxString& address) {
  // A non-empty opener receives the address instead of the browser.
  if (const VrnURLPanel::Opener& opener = CurrentOpener()) {
    opener(address);
    return;
  }
  // The address goes to the desktop's URI handler as one value, never
  // through a shell.
  const wxScopedCharBuffer utf8 = address.utf8_str();
  host::OpenUri(std::string_view(utf8.data(), utf8.length()));
}

}  // namespace

void VrnURLPanel::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

VrnURLPanel::VrnURLPanel(wxWindow* parent)
    : wxPanel(parent, aboutids::kUrlPanel, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC | wxTAB_TRAVERSAL,
              "panel") {
  // White background and black text are the normal look.
  SetBackgroundColour(*wxWHITE);
  normalColour_ = *wxBLACK;
  font_ = GetFont();
  text_ = new wxGenericStaticText(this, aboutids::kUrlText, wxEmptyString);
  text_->SetBackgroundColour(*wxWHITE);
  text_->SetForegroundColour(normalColour_);
  text_->SetFont(font_);
  text_->SetCursor(wxCursor(wxCURSOR_HAND));
  // Motion over the text turns hover on. Motion over the surrounding panel turns it off again.
  text_->Bind(wxEVT_MOTION, &VrnURLPanel::OnTextMotion, this);
  text_->Bind(wxEVT_ENTER_WINDOW, &VrnURLPanel::OnTextMotion, this);
  text_->Bind(wxEVT_LEFT_UP, &VrnURLPanel::OnTextLeftUp, this);
  Bind(wxEVT_MOTION, &VrnURLPanel::OnPanelMotion, this);
  Bind(wxEVT_ENTER_WINDOW, &VrnURLPanel::OnPanelMotion, this);
  Bind(wxEVT_SIZE, &VrnURLPanel::OnSize, this);
}

void VrnURLPanel::SetLink(const wxString& text) {
  link_ = text;
  text_->SetLabel(text);
  // Room for the wider hover look, so that switching never clips the text.
  wxFont bold = font_;
  bold.MakeBold();
  const wxSize widest = text_->GetTextExtent(text);
  wxSize boldSize;
  text_->GetTextExtent(text, &boldSize.x, &boldSize.y, nullptr, nullptr, &bold);
  // Sized for the wider of plain and bold, plus padding. Example: plain 100 wide, bold 110 wide,
  // gives a minimum client width of 134.
  SetMinClientSize(wxSize(std::max(widest.x, boldSize.x) + 24, std::max(widest.y, boldSize.y) + 10));
  CentreText();
}

void VrnURLPanel::SetHover(bool on) {
  // Returns when nothing changes, so each motion event does not set the font again.
  if (hover_ == on) return;
  hover_ = on;
  wxFont font = font_;
  // Works on a copy, so font_ stays the plain base for going back.
  if (on) font.MakeBold().MakeUnderlined();
  text_->SetFont(font);
  text_->SetForegroundColour(on ? hoverColour_ : normalColour_);
  CentreText();
  text_->Refresh();
}

void VrnURLPanel::CentreText() {
  const wxSize text = text_->GetBestSize();
  text_->SetSize(text);
  const wxSize client = GetClientSize();
  // Text larger than the panel is pinned to the left or top edge instead of centred.
  const int x = text.x < client.x ? (client.x - text.x) / 2 : 0;
  const int y = text.y < client.y ? (client.y - text.y) / 2 : 0;
  text_->Move(x, y);
}

void VrnURLPanel::OnTextMotion(wxMouseEvent& event) {
  SetHover(true);
  event.Skip();
}

void VrnURLPanel::OnPanelMotion(wxMouseEvent& event) {
  SetHover(false);
  event.Skip();
}

void VrnURLPanel::OnTextLeftUp(wxMouseEvent& event) {
  OpenInBrowser(link_);
  // The click is consumed here and goes no further.
  event.Skip(false);
}

void VrnURLPanel::OnSize(wxSizeEvent& event) {
  CentreText();
  event.Skip();
}
