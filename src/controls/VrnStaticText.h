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
  void SetMargins(int left, int top, int right, int bottom);
  // wxALIGN_* flags; the default is wxALIGN_CENTRE (both ways).
  void SetAlignment(int alignment);
  int Alignment() const { return alignment_; }

  // Whether the label fits the client area (otherwise it is drawn from the
  // left edge so that its start stays readable).
  bool LabelFits();

protected:
  wxSize DoGetBestClientSize() const override;

private:
  void OnPaint(wxPaintEvent& event);
  void Measure();

  wxSize textSize_;
  int margins_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int alignment_ = wxALIGN_CENTRE;
};
