// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A static text that paints its own label, centred by default, and greys it
// out with an etched look when disabled.
#include <wx/control.h>

class VrnStaticText : public wxControl {
public:
  // style: wxST_NO_AUTORESIZE keeps the given size when the label changes.
  VrnStaticText(wxWindow* parent, const wxString& label, long style = 0, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

  void SetLabel(const wxString& label) override;
  bool SetFont(const wxFont& font) override;
  bool Enable(bool enable = true) override;
  // A text to read, not a stop of the keyboard's.
  bool AcceptsFocus() const override { return false; }
  void SetMargins(int left, int top, int right, int bottom);
  // wxALIGN_* flags; the default is wxALIGN_CENTRE (both ways).
  void SetAlignment(int alignment);
  int Alignment() const { return alignment_; }

  // Whether the label fits the client area (otherwise it is drawn from the
  // left edge so that its start stays readable).
  bool LabelFits();

  // The label head + tail, drawn so that the tail (say, why something
  // failed) stays whole: when the label is too wide, the head loses
  // characters from its middle, shown as an ellipsis, until both fit.
  // Both are labels: an & marks a mnemonic, && is one &.
  void SetLabelKeepingTail(const wxString& head, const wxString& tail);
  // The text as it is drawn at the present size. Given the height of two
  // lines, a tail that would leave the head less than half the width is
  // drawn on the second line.
  wxString ShownText() const;
  // Whether the label would be drawn better on two lines at this width.
  bool WantsTwoLines() const;

protected:
  wxSize DoGetBestClientSize() const override;

private:
  void OnPaint(wxPaintEvent& event);
  void Measure();

  void ChangeLabel(const wxString& label);
  wxString ShownText(wxDC& dc) const;
  int HeadRoom(wxDC& dc, const wxString& tail) const;

  wxSize textSize_;
  bool shorten_ = false;        // set by SetLabelKeepingTail: too wide a label loses its middle
  std::size_t tailLength_ = 0;  // characters at the label's end that are never shortened
  int margins_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int alignment_ = wxALIGN_CENTRE;
};
