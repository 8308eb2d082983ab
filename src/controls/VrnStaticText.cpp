#include "controls/VrnStaticText.h"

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

void VrnStaticText::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  const wxString text = GetLabelText();
  if (text.empty()) return;
  dc.SetFont(GetFont());
  dc.SetBackgroundMode(wxTRANSPARENT);

  const wxSize client = GetClientSize();
  // Margins apply only to edges the text is aligned to, not to centring.
  int x = margins_[0], y = margins_[1];
  if (alignment_ & wxALIGN_CENTRE_HORIZONTAL)
    x = (client.x - textSize_.x) / 2;
  else if (alignment_ & wxALIGN_RIGHT)
    x = client.x - margins_[2] - textSize_.x;
  if (alignment_ & wxALIGN_CENTRE_VERTICAL)
    y = (client.y - textSize_.y) / 2;
  else if (alignment_ & wxALIGN_BOTTOM)
    y = client.y - margins_[3] - textSize_.y;
  if (!LabelFits()) x = 0;  // too wide: keep the start in view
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
