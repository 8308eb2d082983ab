// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The push button of the program: a wxButton whose face we paint ourselves.
//
// It stays a wxButton to the rest of the toolkit (dialogs find it by id for
// Escape and the default button, SetBitmap and SetDefault work as usual),
// but its window is a plain drawing window: GTK gives a native button no
// paint events, so the native widget is never created and the clicks, Space
// and Enter a native button would handle are handled here. So are the two
// things GTK does for a native button in its window: Alt and the label's
// underlined letter press the button, and Enter anywhere in the window
// presses the window's default button.
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/colour.h>

namespace Wxxibuttonc {

enum Look { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

// One column of the colour table: the colours of one look.
struct LookColours {
  wxColour top;       // gradient start, or the flat fill
  wxColour topFlat;   // the fill when the gradient is off
  wxColour bottom;    // gradient end
  wxColour highlight; // bevel, top and left
  wxColour shadow;    // bevel, bottom and right
  wxColour frame;     // framed buttons only
  wxColour text;
  wxColour textFlat;  // label when the gradient is off
};

const LookColours& ColoursOf(Look look);

}  // namespace Wxxibuttonc

class wxXiButton : public wxButton {
public:
  // Without wxBU_EXACTFIT a width or height of 0 or less becomes 74 or 22.
  wxXiButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxSize& size = wxDefaultSize,
             bool gradient = true, long style = wxBORDER_NONE);
  ~wxXiButton() override;

  bool Destroy() override;

  // The owner redraws after changing the gradient (Refresh()).
  void SetGradient(bool on) { gradient_ = on; }
  bool Gradient() const { return gradient_; }
  bool IsFramed() const { return framed_; }
  Wxxibuttonc::Look GetLook() const { return look_; }
  bool IsHeld() const { return held_; }
  bool IsFocused() const { return focused_; }

  // Composes the face off screen and returns it: (W + 1) x (H + 1) pixels for
  // a W x H drawing size, or an invalid bitmap when there is nothing to draw.
  const wxBitmap& ComposeFace();

  // The size an exact-fit button takes from its label and icon; (0, 0) when
  // it has neither.
  wxSize FittedSize();
  // At least the size given, and never less than FittedSize(): the label and
  // icon of a button made for the usual font stay whole at a larger one.
  wxSize GetMinSize() const override;

  void SetLabel(const wxString& label) override;
  bool SetFont(const wxFont& font) override;
  wxWindow* SetDefault() override;
  bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }

  // The letter after the label's single '&', upper-cased; 0 for none.
  wxChar Mnemonic() const;

protected:
  wxSize DoGetBestSize() const override;
  void DoEnable(bool enable) override;
  wxBitmap DoGetBitmap(State which) const override;
  void DoSetBitmap(const wxBitmapBundle& bitmap, State which) override;
  void DoSetBitmapPosition(wxDirection dir) override;
#ifdef __WXGTK__
  GdkWindow* GTKGetWindow(wxArrayGdkWindows& windows) const override;
  void DoApplyWidgetStyle(GtkRcStyle* style) override;
#endif
#if wxUSE_MARKUP
  bool DoSetLabelMarkup(const wxString& markup) override;
#endif

private:
  void BindHandlers(bool bind);
  wxSize DrawingSize();
  wxSize LabelExtent();
  bool PointerInside(const wxPoint& p);
  void SetLook(Wxxibuttonc::Look look);
  void SendClick();
  void ReleaseCapture();

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  // Keys that reach the button's window from anywhere in it.
  void OnWindowKey(wxKeyEvent& event);
  void WatchWindowKeys(bool on);

  Wxxibuttonc::Look look_ = Wxxibuttonc::kNormal;
  bool created_ = false;
  bool held_ = false;
  bool keyHeld_ = false;  // Space or Enter went down on this button
  bool hoverTracking_ = true;
  bool focused_ = false;
  bool gradient_ = true;
  bool framed_ = false;
  bool exactFit_ = false;
  bool drawBevel_ = true;
  bool drawFocusRect_ = true;
  bool sizing_ = false;  // guards the exact-fit resize against its own size event
  int marginX_ = 4;

  wxString labelCache_;
  wxSize extent_;
  bool extentValid_ = false;
  wxPoint lastPointer_;

  // The icon as given, and its picture for this window's scale (device
  // pixels, drawn at the logical size).
  wxBitmapBundle iconBundle_;
  wxBitmap icon_;
  wxSize IconSize() const;
  void OnDpiChanged(wxDPIChangedEvent& event);
  wxBitmap face_;
  wxWindow* keyWindow_ = nullptr;  // the top-level window whose keys we watch
};

// Loads a PNG held by the program (a path under resources/, "btn/ok.png"),
// scales it to 16 x 16 and puts it left of the button's label. False when the
// image is not there or cannot be read.
bool SetButtonIcon(wxButton* button, const char* resourceName);
// The same with image data the caller holds.
bool SetButtonIcon(wxButton* button, const unsigned char* data, std::size_t size);
