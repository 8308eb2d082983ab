#include "controls/VrnStaticText.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/stattext.h>

VrnStaticText::VrnStaticText(wxWindow* parent, const wxString& label, long style, const wxPoint& pos,
                             const wxSize& size)
    : wxControl(parent, wxID_ANY, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "staticText") {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxControl::SetLabel(label);
  Measure();
  SetInitialSize(size);
  Bind(wxEVT_PAINT, &VrnStaticText::OnPaint, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
  });
}

void VrnStaticText::Measure() {
  const wxString text = GetLabelText();
  textSize_ = text.empty() ? wxSize(0, GetCharHeight()) : GetTextExtent(text);
}

wxSize VrnStaticText::DoGetBestClientSize() const {
  return {textSize_.x + margins_[0] + margins_[2], textSize_.y + margins_[1] + margins_[3]};
}

void VrnStaticText::SetLabel(const wxString& label) {
  shorten_ = false;
  tailLength_ = 0;
  ChangeLabel(label);
}

void VrnStaticText::SetLabelKeepingTail(const wxString& head, const wxString& tail) {
  shorten_ = true;
  tailLength_ = wxControl::RemoveMnemonics(tail).length();
  ChangeLabel(head + tail);
  Refresh(false);
}

void VrnStaticText::ChangeLabel(const wxString& label) {
  if (label == GetLabel()) return;
  wxControl::SetLabel(label);
  Measure();
  InvalidateBestSize();
  // Like the toolkit's static text, the control grows to show a new label.
  if (!HasFlag(wxST_NO_AUTORESIZE)) SetSize(GetBestSize());
  Refresh(false);
}

bool VrnStaticText::SetFont(const wxFont& font) {
  const bool changed = wxControl::SetFont(font);
  Measure();
  InvalidateBestSize();
  Refresh(false);
  return changed;
}

bool VrnStaticText::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  Refresh(false);
  return changed;
}

void VrnStaticText::SetMargins(int left, int top, int right, int bottom) {
  margins_[0] = left, margins_[1] = top, margins_[2] = right, margins_[3] = bottom;
  InvalidateBestSize();
  Refresh(false);
}

void VrnStaticText::SetAlignment(int alignment) {
  alignment_ = alignment;
  Refresh(false);
}

bool VrnStaticText::LabelFits() { return textSize_.x <= GetClientSize().x; }

wxString VrnStaticText::ShownText() const {
  wxClientDC dc(const_cast<VrnStaticText*>(this));
  dc.SetFont(GetFont());
  return ShownText(dc);
}

wxString VrnStaticText::ShownText(wxDC& dc) const {
  const wxString text = GetLabelText();
  if (!shorten_ || textSize_.x <= GetClientSize().x) return text;
  const std::size_t tailLength = std::min(tailLength_, text.length());
  const wxString head = text.Left(text.length() - tailLength);
  const wxString tail = text.Right(tailLength);
  const int room = GetClientSize().x - margins_[0] - margins_[2] - dc.GetTextExtent(tail).x;
  if (room <= 0) return tail;
  // Ellipsize measures the ellipsis itself into the room it is given.
  return wxControl::Ellipsize(head, dc, wxELLIPSIZE_MIDDLE, room, wxELLIPSIZE_FLAGS_NONE) + tail;
}

void VrnStaticText::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetFont(GetFont());
  const wxString text = ShownText(dc);
  if (text.empty()) return;
  dc.SetBackgroundMode(wxTRANSPARENT);
  const wxSize textSize = text == GetLabelText() ? textSize_ : dc.GetTextExtent(text);

  const wxSize client = GetClientSize();
  // Margins apply only to edges the text is aligned to, not to centring.
  int x = margins_[0], y = margins_[1];
  if (alignment_ & wxALIGN_CENTRE_HORIZONTAL)
    x = (client.x - textSize.x) / 2;
  else if (alignment_ & wxALIGN_RIGHT)
    x = client.x - margins_[2] - textSize.x;
  if (alignment_ & wxALIGN_CENTRE_VERTICAL)
    y = (client.y - textSize.y) / 2;
  else if (alignment_ & wxALIGN_BOTTOM)
    y = client.y - margins_[3] - textSize.y;
  if (textSize.x > client.x) x = 0;  // too wide: keep the start in view
  if (IsEnabled()) {
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(text, x, y);
  } else {
    dc.SetTextForeground(wxColour(255, 255, 255));
    dc.DrawText(text, x + 1, y + 1);
    dc.SetTextForeground(wxColour(160, 160, 160));
    dc.DrawText(text, x, y);
  }
}
