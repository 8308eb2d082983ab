// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnCaptionPanel.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>

#include "host/gui/Accessibility.h"

VrnCaptionPanel::VrnCaptionPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxBORDER_STATIC | wxTAB_TRAVERSAL, "panel") {
  Bind(wxEVT_PAINT, &VrnCaptionPanel::OnPaint, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Refresh();  // the caption stays centred
    event.Skip();
  });
  // Where it is pressed by a key, it shows the focus.
  for (auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    Bind(type, [this](wxFocusEvent& event) {
      Refresh();
      event.Skip();
    });
}

void VrnCaptionPanel::SetCaption(const wxString& caption) {
  caption_ = caption;
  // What it shows; its owner names what it is.
  host::a11y::SetDescription(this, caption);
  Refresh();
}

void VrnCaptionPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (HasFocus()) wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(GetClientSize()).Deflate(2));
  if (caption_.empty()) return;
  // The parent's font: the caption reads like the texts around it.
  dc.SetFont(GetParent() ? GetParent()->GetFont() : GetFont());
  dc.SetTextForeground(GetForegroundColour());
  dc.SetBackgroundMode(wxTRANSPARENT);
  const wxSize text = dc.GetTextExtent(caption_);
  const wxSize client = GetClientSize();
  dc.DrawText(caption_, (client.x - text.x) / 2, (client.y - text.y) / 2);
}
