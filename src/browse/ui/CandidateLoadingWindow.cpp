// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/CandidateLoadingWindow.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/settings.h>

CandidateLoadingWindow::CandidateLoadingWindow(wxWindow* parent, bool directoryMode)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT) {
  // Text and band colours differ between directory mode and file mode.
  text_ = directoryMode ? wxColour(255, 255, 255) : wxColour(255, 255, 230);
  back_ = directoryMode ? wxColour(110, 60, 150) : wxColour(40, 105, 130);
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(9);
  SetFont(font);
  // wxAutoBufferedPaintDC in OnPaint needs this style; the paint handler draws every pixel itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Uses the parent's display, or the first display when there is no parent.
  const wxRect screen = wxDisplay(parent ? wxDisplay::GetFromWindow(parent) : 0).GetGeometry();
  int pixel = font.GetPixelSize().GetHeight();
  // A font that reports no pixel height falls back on the window's character height.
  if (pixel <= 0) pixel = GetCharHeight();
  // Over the main window and within it, however small the window or large the screen.
  wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
  // Three fifths of the screen, later kept no wider than the owner less 24 and no narrower than
  // 120. A 1920 screen with an 800 owner gives 776.
  int width = screen.GetWidth() * 3 / 5;
  if (top && top->IsShown()) {
    const wxRect owner = top->GetScreenRect();
    width = std::max(120, std::min(width, owner.width - 24));
    // The height holds two text lines and 12 pixels of padding.
    SetSize(width, pixel * 2 + 12);
    wxPoint at(owner.x + (owner.width - width) / 2, owner.y + (owner.height - GetSize().y) / 2);
    // The max keeps the clamp bounds in order when the window is wider than the screen.
    at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() + 1 - width));
    at.y = std::clamp(at.y, screen.y, std::max(screen.y, screen.GetBottom() + 1 - GetSize().y));
    Move(at);
  } else {
    SetSize(width, pixel * 2 + 12);
    CentreOnScreen();
  }
  Bind(wxEVT_PAINT, &CandidateLoadingWindow::OnPaint, this);
}

void CandidateLoadingWindow::ShowEntry(const wxString& name) {
  entry_ = name;
  // Refresh(false) marks the window without erasing, and Update paints it before returning.
  Refresh(false);
  Update();
}

void CandidateLoadingWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetFont(GetFont());
  // The top half is the coloured band with the fixed caption, the bottom half is white with the
  // entry name, and each text is centred in its half.
  const int line = size.GetHeight() / 2;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(back_);
  dc.DrawRectangle(0, 0, size.GetWidth(), line);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, line, size.GetWidth(), size.GetHeight() - line);
  dc.SetTextForeground(text_);
  dc.DrawText("Getting re-name candidates list...", 6, (line - dc.GetCharHeight()) / 2);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(entry_, 6, line + (size.GetHeight() - line - dc.GetCharHeight()) / 2);
}
