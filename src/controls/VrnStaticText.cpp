// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/VrnStaticText.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/arrstr.h>
#include <wx/stattext.h>

#include "host/gui/Accessibility.h"

VrnStaticText::VrnStaticText(wxWindow* parent, const wxString& label, long style, const wxPoint& pos,
                             const wxSize& size)
    : wxControl(parent, wxID_ANY, pos, size, style | wxBORDER_NONE, wxDefaultValidator, "staticText") {
  // With the paint background style, OnPaint clears the background itself, since it always fills
  // with the background colour.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxControl::SetLabel(label);
  // Screen readers get the label role and the text without mnemonics.
  host::a11y::Describe(this, host::a11y::Role::Label, GetLabelText());
  // Measuring before SetInitialSize means DoGetBestClientSize already has textSize_ for any
  // default component of size.
  Measure();
  SetInitialSize(size);
  Bind(wxEVT_PAINT, &VrnStaticText::OnPaint, this);
  // Centring and shortening both depend on the client size, so every resize repaints.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
  });
}

void VrnStaticText::Measure() {
  const wxString text = GetLabelText();
  // An empty label still measures one line high, so the best size keeps the height of a line.
  textSize_ = text.empty() ? wxSize(0, GetCharHeight()) : GetTextExtent(text);
}

// margins_ runs left, top, right, bottom: index 0 plus 2 is horizontal, 1 plus 3 is vertical.
wxSize VrnStaticText::DoGetBestClientSize() const {
  return {textSize_.x + margins_[0] + margins_[2], textSize_.y + margins_[1] + margins_[3]};
}

void VrnStaticText::SetLabel(const wxString& label) {
  // A plain label turns shortening off. A later SetLabel then always shows the whole text.
  shorten_ = false;
  tailLength_ = 0;
  ChangeLabel(label);
}

void VrnStaticText::SetLabelKeepingTail(const wxString& head, const wxString& tail) {
  shorten_ = true;
  // The tail is counted as drawn, without mnemonics, because GetLabelText strips them. Example:
  // tail "A&&B" counts 3.
  tailLength_ = wxControl::RemoveMnemonics(tail).length();
  ChangeLabel(head + tail);
  // ChangeLabel returns early when head + tail equals the current label. Shortening may just have
  // been switched on, so this repaints anyway.
  Refresh(false);
}

void VrnStaticText::ChangeLabel(const wxString& label) {
  if (label == GetLabel()) return;
  wxControl::SetLabel(label);
  host::a11y::SetName(this, GetLabelText());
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

// Compares the full text width against the client width, without the margins.
bool VrnStaticText::LabelFits() { return textSize_.x <= GetClientSize().x; }

wxString VrnStaticText::ShownText() const {
  wxClientDC dc(const_cast<VrnStaticText*>(this));
  dc.SetFont(GetFont());
  return ShownText(dc);
}

bool VrnStaticText::WantsTwoLines() const {
  // Uses the same test ShownText uses to move the tail to a second line, except for the height
  // requirement.
  if (!shorten_ || tailLength_ == 0 || textSize_.x <= GetClientSize().x) return false;
  wxClientDC dc(const_cast<VrnStaticText*>(this));
  dc.SetFont(GetFont());
  const wxString text = GetLabelText();
  const int width = GetClientSize().x - margins_[0] - margins_[2];
  return HeadRoom(dc, text.Right(std::min(tailLength_, text.length()))) < width / 2;
}

int VrnStaticText::HeadRoom(wxDC& dc, const wxString& tail) const {
  // The width left for the head after the margins and the tail. It is negative when the tail alone
  // is too wide.
  return GetClientSize().x - margins_[0] - margins_[2] - dc.GetTextExtent(tail).x;
}

wxString VrnStaticText::ShownText(wxDC& dc) const {
  const wxString text = GetLabelText();
  // With shortening off, or when the whole label fits the client (margins not counted), the label
  // is returned unchanged.
  if (!shorten_ || textSize_.x <= GetClientSize().x) return text;
  const std::size_t tailLength = std::min(tailLength_, text.length());
  const wxString head = text.Left(text.length() - tailLength);
  wxString tail = text.Right(tailLength);
  const int width = GetClientSize().x - margins_[0] - margins_[2];
  int room = HeadRoom(dc, tail);
  // Beside its tail the head would be a stub: with the height for it, the
  // tail goes on a line of its own (without the separator that led it in).
  const int lineHeight = dc.GetCharHeight();
  // Example: width 200, no margins, tail 150 wide. The head's room is 50, under 100. If the client
  // is at least two lines high, the tail moves down and the head gets all 200.
  if (tailLength > 0 && room < width / 2 && GetClientSize().y >= 2 * lineHeight) {
    std::size_t start = 0;
    while (start < tail.length() && (wxIsspace(tail[start]) || tail[start] == wxUniChar(0x2014))) ++start;
    tail = "\n" + tail.Mid(start);
    room = width;
  }
  // With no room at all, the head is dropped and only the tail is shown.
  if (room <= 0) return tail;
  // Ellipsize measures the ellipsis itself into the room it is given.
  const wxString shortHead = dc.GetTextExtent(head).x <= room
                                 ? head
                                 : wxControl::Ellipsize(head, dc, wxELLIPSIZE_MIDDLE, room, wxELLIPSIZE_FLAGS_NONE);
  return shortHead + tail;
}

void VrnStaticText::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetFont(GetFont());
  const wxString text = ShownText(dc);
  if (text.empty()) return;
  dc.SetBackgroundMode(wxTRANSPARENT);
  wxSize textSize = textSize_;
  // The text is measured again only when shortening or splitting changed it. The multi-line extent
  // covers a tail on its own line.
  if (text != GetLabelText()) {
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(text, &w, &h);
    textSize = wxSize(w, h);
  }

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
  auto draw = [&](int atX, int atY) {
    // The '\0' escape means no escape character, so every '\n' starts a new line.
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (const wxString& line : lines) {
      dc.DrawText(line, atX, atY);
      atY += dc.GetCharHeight();
    }
  };
  if (IsEnabled()) {
    dc.SetTextForeground(GetForegroundColour());
    draw(x, y);
  } else {
    // Disabled: a white copy one pixel down and right, then grey on top, gives the etched look.
    dc.SetTextForeground(wxColour(255, 255, 255));
    draw(x + 1, y + 1);
    dc.SetTextForeground(wxColour(160, 160, 160));
    draw(x, y);
  }
}
