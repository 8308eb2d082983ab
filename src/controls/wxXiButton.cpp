// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/wxXiButton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/pen.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include "controls/EmbeddedImage.h"
#include "host/gui/Accessibility.h"

namespace Wxxibuttonc {

const LookColours& ColoursOf(Look look) {
  // Hover and pressed look the same with and without the gradient.
  static const LookColours table[] = {
      {{255, 255, 255}, {239, 239, 239}, {172, 172, 172}, {253, 253, 253}, {183, 183, 183}, {114, 114, 114},
       {15, 0, 0}, {15, 0, 0}},
      {{254, 254, 254}, {254, 254, 254}, {186, 186, 186}, {254, 254, 254}, {178, 178, 178}, {153, 153, 153},
       {15, 0, 0}, {15, 0, 0}},
      {{218, 218, 218}, {218, 218, 218}, {252, 252, 252}, {140, 140, 140}, {249, 249, 249}, {62, 62, 62},
       {15, 0, 0}, {15, 0, 0}},
      {{238, 238, 238}, {218, 218, 218}, {255, 255, 255}, {255, 255, 255}, {210, 210, 210}, {192, 192, 192},
       {128, 128, 128}, {176, 176, 176}},
  };
  // Indexed directly by look, so look must be 0 to 3, one index per row of the table.
  return table[look];
}

}  // namespace Wxxibuttonc

using namespace Wxxibuttonc;

namespace {

// Whether Enter belongs to the focused control rather than to the window's
// default button: a button presses itself, a multi-line text takes a new
// line, a box that asked for Enter gets it, and lists and trees activate
// their item.
bool FocusKeepsEnter(wxWindow* focus, wxWindow* top) {
  // With no focus, Enter is left to the default button.
  if (!focus) return false;
  if (dynamic_cast<wxButton*>(focus)) return true;
  if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text && text->IsMultiLine()) return true;
  // Walks up from the focus to the top-level window, so a child inside a list, tree or
  // Enter-taking box still counts.
  for (wxWindow* w = focus; w && w != top; w = w->GetParent()) {
    if (dynamic_cast<wxTextEntry*>(w) && w->HasFlag(wxTE_PROCESS_ENTER)) return true;
    if (dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxTreeCtrl*>(w)) return true;
  }
  return false;
}

}  // namespace

wxXiButton::wxXiButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxSize& size, bool gradient,
                       long style)
    : gradient_(gradient), framed_((style & wxBORDER_MASK) != wxBORDER_NONE), exactFit_((style & wxBU_EXACTFIT) != 0) {
  wxSize initial = size;
  if (!exactFit_) {
    // Without exact fit, a missing width or height becomes 74 or 22.
    if (initial.x <= 0) initial.x = 74;
    if (initial.y <= 0) initial.y = 22;
  }
  // wxControl::Create, not wxButton::Create: a plain drawing window instead of
  // a native button (see the header).
  if (!wxControl::Create(parent, id, wxDefaultPosition, initial, style, wxDefaultValidator, "button")) return;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxControl::SetLabel(label);
  BindHandlers(true);
  Bind(wxEVT_DPI_CHANGED, &wxXiButton::OnDpiChanged, this);
  // The top-level window's key hook brings Enter for a default button and Alt mnemonics here,
  // whatever has the focus.
  WatchWindowKeys(true);
  created_ = true;
  // A screen reader meets a push button that Space, Enter and its action press.
  host::a11y::Describe(this, host::a11y::Role::PushButton, host::a11y::NameFromLabel(label));
  // The accessible action clicks only while the button is enabled.
  host::a11y::SetAction(this, "click", [this] {
    if (IsEnabled()) SendClick();
  });
  SetInitialSize(initial);
  // An exact-fit button runs its size handler by hand so it shrinks to its content at once.
  if (exactFit_) {
    wxSizeEvent fit(GetSize(), GetId());
    OnSize(fit);
  }
}

wxXiButton::~wxXiButton() {
  // A button destroyed in the middle of a press gives the mouse back.
  if (HasCapture()) ReleaseMouse();
  WatchWindowKeys(false);
}

bool wxXiButton::Destroy() {
  // No handler of ours may run on a button that is going away.
  if (created_) BindHandlers(false);
  WatchWindowKeys(false);
  created_ = false;
  return wxButton::Destroy();
}

void wxXiButton::WatchWindowKeys(bool on) {
  if (on) {
    // The window is remembered so the same one is unbound later.
    keyWindow_ = wxGetTopLevelParent(GetParent());
    if (keyWindow_) keyWindow_->Bind(wxEVT_CHAR_HOOK, &wxXiButton::OnWindowKey, this);
  } else if (keyWindow_) {
    // The window outlives its children: this runs before its own handlers go.
    keyWindow_->Unbind(wxEVT_CHAR_HOOK, &wxXiButton::OnWindowKey, this);
    keyWindow_ = nullptr;
  }
}

wxChar wxXiButton::Mnemonic() const {
  const wxString label = GetLabel();
  // Example: "Save &As" gives 'A'. In "Fish && &Chips" the "&&" is skipped and 'C' is found. A
  // trailing '&' has no letter after it, so the result is 0.
  for (size_t i = 0; i + 1 < label.length(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {  // "&&" is a plain ampersand
      ++i;
      continue;
    }
    return static_cast<wxChar>(wxToupper(label[i + 1]));
  }
  return 0;
}

void wxXiButton::OnWindowKey(wxKeyEvent& event) {
  // Skipped first, so the key goes on unless this button takes it below.
  event.Skip();
  if (!created_ || !IsEnabled() || !IsShownOnScreen()) return;
  const int key = event.GetKeyCode();
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(keyWindow_);
    // Enter clicks only the window's default item, and only when the focused control does not keep
    // Enter for itself.
    if (!top || top->GetDefaultItem() != this || FocusKeepsEnter(FindFocus(), top)) return;
    event.Skip(false);
    SendClick();
    return;
  }
  // Exactly Alt; Alt with any other modifier is ignored.
  if (event.GetModifiers() != wxMOD_ALT) return;
  const wxChar mnemonic = Mnemonic();
  if (mnemonic == 0) return;
  // The Unicode character is preferred; the key code is used when there is none.
  int pressed = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : key;
  if (pressed <= 0 || static_cast<wxChar>(wxToupper(wxUniChar(pressed))) != mnemonic) return;
  event.Skip(false);
  if (CanAcceptFocus()) SetFocus();
  SendClick();
}

void wxXiButton::BindHandlers(bool bind) {
  // One list drives both binding and unbinding, so the two always cover the same handlers.
  auto hook = [this, bind](auto type, auto method) {
    if (bind)
      Bind(type, method, this);
    else
      Unbind(type, method, this);
  };
  hook(wxEVT_PAINT, &wxXiButton::OnPaint);
  hook(wxEVT_SIZE, &wxXiButton::OnSize);
  hook(wxEVT_ENTER_WINDOW, &wxXiButton::OnEnter);
  hook(wxEVT_LEAVE_WINDOW, &wxXiButton::OnLeave);
  hook(wxEVT_LEFT_DOWN, &wxXiButton::OnLeftDown);
  hook(wxEVT_LEFT_DCLICK, &wxXiButton::OnLeftDown);  // a quick second click is still a click
  hook(wxEVT_LEFT_UP, &wxXiButton::OnLeftUp);
  hook(wxEVT_MOUSE_CAPTURE_LOST, &wxXiButton::OnCaptureLost);
  hook(wxEVT_KEY_DOWN, &wxXiButton::OnKeyDown);
  hook(wxEVT_CHAR_HOOK, &wxXiButton::OnCharHook);
  hook(wxEVT_KEY_UP, &wxXiButton::OnKeyUp);
  hook(wxEVT_SET_FOCUS, &wxXiButton::OnSetFocus);
  hook(wxEVT_KILL_FOCUS, &wxXiButton::OnKillFocus);
}

// ---- Sizes -------------------------------------------------------------------

wxSize wxXiButton::LabelExtent() {
  // Text and extent are cached until SetLabel or SetFont clears them. An empty label is read again
  // on each call.
  if (labelCache_.empty()) labelCache_ = GetLabelText();
  if (!extentValid_) {
    extent_ = labelCache_.empty() ? wxSize(0, 0) : GetTextExtent(labelCache_);
    extentValid_ = true;
  }
  return extent_;
}

wxSize wxXiButton::FittedSize() {
  wxSize label = LabelExtent();
  bool hasLabel = !labelCache_.empty();
  bool hasIcon = icon_.IsOk();
  const wxSize icon = IconSize();
  // Example: label 40x13 with a 16x16 icon gives 72x17. The height follows the label alone.
  if (hasLabel && hasIcon) return {label.x + icon.x + 16, label.y + 4};
  if (hasIcon) return {icon.x + 8, icon.y + 4};
  if (hasLabel) return {label.x + 8, label.y + 4};
  return {0, 0};
}

wxSize wxXiButton::DrawingSize() {
  if (exactFit_) {
    wxSize fitted = FittedSize();
    // A button with nothing to measure falls back to its client size.
    if (fitted.x >= 1 && fitted.y >= 1) return fitted;
  }
  return GetClientSize();
}

wxSize wxXiButton::DoGetBestSize() const {
  const wxSize fitted = const_cast<wxXiButton*>(this)->FittedSize();
  if (exactFit_ && fitted.x >= 1 && fitted.y >= 1) return fitted;
  // A larger font or a longer label than the usual size was made for.
  return {std::max(74, fitted.x), std::max(22, fitted.y)};
}

wxSize wxXiButton::GetMinSize() const {
  wxSize least = wxButton::GetMinSize();
  // Before creation, the base minimum is returned unchanged.
  if (exactFit_ || !created_) return least;
  // A size given in pixels is the least the button takes, not the most: its
  // label and icon stay whole whatever the font.
  const wxSize fitted = ClientToWindowSize(const_cast<wxXiButton*>(this)->FittedSize());
  // Only components the base has set are raised; wxDefaultCoord stays.
  if (least.x != wxDefaultCoord) least.x = std::max(least.x, fitted.x);
  if (least.y != wxDefaultCoord) least.y = std::max(least.y, fitted.y);
  return least;
}

void wxXiButton::OnSize(wxSizeEvent&) {
  // sizing_ keeps SetClientSize's own size event from refitting inside this one.
  if (exactFit_ && !sizing_) {
    wxSize fitted = FittedSize();
    if (fitted.x >= 1 && fitted.y >= 1) {
      sizing_ = true;
      if (GetClientSize() != fitted) SetClientSize(fitted);
      // The fitted size also becomes the minimum, so sizers cannot shrink the button.
      SetMinSize(ClientToWindowSize(fitted));
      sizing_ = false;
    }
  }
  Refresh(false);
}

// ---- Painting ----------------------------------------------------------------

const wxBitmap& wxXiButton::ComposeFace() {
  static const wxBitmap none;
  if (!created_) return none;
  const wxSize size = DrawingSize();
  const int W = size.x, H = size.y;
  if (W < 1 || H < 1) return none;
  // The face has the screen's pixels: at 200 % the label and the icon are
  // drawn with twice the pixels, not drawn at 100 % and blown up.
  const double scale = GetDPIScaleFactor();
  // The face is one pixel larger each way than the drawing size. It is made again only when that
  // size or the scale changes; otherwise it is reused.
  if (!face_.IsOk() || face_.GetLogicalSize() != wxSize(W + 1, H + 1) || face_.GetScaleFactor() != scale) {
    face_ = wxBitmap();
    if (!face_.CreateWithDIPSize(wxSize(W + 1, H + 1), scale, 24)) return none;
  }
  wxMemoryDC dc(face_);
  if (!dc.IsOk()) return none;

  const bool enabled = IsEnabled();
  // Disabled overrides whatever look the button is in.
  const LookColours& c = ColoursOf(enabled ? look_ : kDisabled);

  if (gradient_ && enabled) {
    dc.SetBackground(wxBrush(c.top));
    dc.Clear();
    // Integer steps truncated toward zero: the last row need not reach the
    // bottom colour.
    const int rows = H + 1;
    // Example: top 200 and bottom 100 over 22 rows give -100/22 = -4 per row. The last row is 200
    // - 21*4 = 116, not 100.
    const int dr = (c.bottom.Red() - c.top.Red()) / rows;
    const int dg = (c.bottom.Green() - c.top.Green()) / rows;
    const int db = (c.bottom.Blue() - c.top.Blue()) / rows;
    for (int i = 0; i <= H; ++i) {
      wxColour row(c.top.Red() + i * dr, c.top.Green() + i * dg, c.top.Blue() + i * db);
      dc.SetPen(wxPen(row));
      dc.DrawLine(0, i, W, i);
    }
  } else {
    // With the gradient switched on but the button disabled, the face is filled with the disabled
    // row's top colour.
    dc.SetBackground(wxBrush(gradient_ ? c.top : c.topFlat));
    dc.Clear();
  }

  dc.SetBackgroundMode(wxTRANSPARENT);
  dc.SetFont(GetFont());
  dc.SetTextForeground(gradient_ ? c.text : c.textFlat);

  const wxSize label = LabelExtent();
  // std::abs keeps the start non-negative when the label is wider than the face.
  int labelX = std::abs((W + 1) - label.x) / 2;
  int labelY = ((H + 1) - label.y) / 2;
  int iconX = 0, iconY = 0;
  if (icon_.IsOk()) {
    const int bw = IconSize().x, bh = IconSize().y;
    iconY = ((H + 1) - bh) / 2;
    // Example: face 75 wide, label 40 gives labelX 17. A 16-wide icon puts iconX at 9 and moves
    // labelX to 25.
    iconX = labelX - bw / 2;
    labelX += bw / 2;
    if (!labelCache_.empty()) {
      // Icon, a gap of one margin and the label are centred as one group.
      iconX -= marginX_ / 2;
      labelX += marginX_ / 2;
    }
  }
  if (enabled && look_ == kPressed) {
    // Pressed shifts label and icon one pixel down and right.
    ++labelX, ++labelY, ++iconX, ++iconY;
  }
  // A disabled button draws no icon.
  if (icon_.IsOk() && enabled) dc.DrawBitmap(icon_, iconX, iconY, true);
  if (!labelCache_.empty()) dc.DrawText(labelCache_, labelX, labelY);

  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  if (framed_) {
    dc.SetPen(wxPen(c.frame));
    dc.DrawRectangle(0, 0, W, H);
  }
  if (drawBevel_) {
    // The bevel sits one pixel further in when a frame is drawn.
    const int x = framed_ ? 2 : 1, y = x;
    const int w = framed_ ? W - 3 : W - 1, h = framed_ ? H - 3 : H - 1;
    dc.SetPen(wxPen(c.highlight));
    dc.DrawLine(x, y, x + w - 2, y);
    dc.DrawLine(x, y, x, y + h - 1);
    dc.SetPen(wxPen(c.shadow));
    dc.DrawLine(x + 1, y + h - 2, x + w - 1, y + h - 2);
    dc.DrawLine(x + w - 2, y, x + w - 2, y + h - 1);
  }
  // The dotted focus mark shows only while focused, enabled and not pressed.
  if (drawFocusRect_ && focused_ && enabled && look_ != kPressed) {
    const int inset = framed_ ? 3 : 2;
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(inset, inset, W + 1 - 2 * inset, H + 1 - 2 * inset);
  }
  // The bitmap is released from the memory DC before it is drawn on the window.
  dc.SelectObject(wxNullBitmap);
  return face_;
}

void wxXiButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxBitmap& face = ComposeFace();
  // Drawn without a mask: the face covers the whole area.
  if (face.IsOk()) dc.DrawBitmap(face, 0, 0, false);
}

// ---- Look transitions ----------------------------------------------------------

bool wxXiButton::PointerInside(const wxPoint& p) {
  const wxSize size = DrawingSize();
  // The comparisons are strict, so the edge pixels count as outside. A release at x = 0 sends no
  // click.
  return p.x > 0 && p.x < size.x && p.y > 0 && p.y < size.y;
}

void wxXiButton::SetLook(Look look) {
  look_ = look;
  Refresh(false);
}

void wxXiButton::SendClick() {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  HandleWindowEvent(click);
}

void wxXiButton::ReleaseCapture() {
  if (HasCapture()) ReleaseMouse();
}

void wxXiButton::OnEnter(wxMouseEvent& event) {
  // With hover tracking off, entering changes nothing. A held button looks pressed again when the
  // pointer comes back.
  if (hoverTracking_) SetLook(held_ ? kPressed : kHover);
  event.Skip();
}

void wxXiButton::OnLeave(wxMouseEvent& event) {
  if (!held_) SetLook(kNormal);  // a held button keeps the pressed look
  event.Skip();
}

void wxXiButton::OnLeftDown(wxMouseEvent& event) {
  held_ = true;
  // A click moves the focus here when the button can take it.
  if (CanAcceptFocus() && FindFocus() != this) SetFocus();
  // Capture so that the release is seen wherever the pointer goes.
  if (!HasCapture()) CaptureMouse();
  SetLook(kPressed);
  event.Skip();
}

void wxXiButton::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  // A release whose press started elsewhere does nothing.
  if (!held_) return;
  held_ = false;
  ReleaseCapture();
  lastPointer_ = event.GetPosition();
  const bool inside = PointerInside(lastPointer_);
  SetLook(inside && hoverTracking_ ? kHover : kNormal);
  // A click is sent only when the button is released inside it.
  if (inside) SendClick();
}

void wxXiButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Losing the capture cancels the press without a click.
  held_ = false;
  SetLook(kNormal);
}

void wxXiButton::OnKeyDown(wxKeyEvent& event) {
  // Space pressed on the focused button shows the pressed look. OnKeyUp sends the click.
  if (event.GetKeyCode() == WXK_SPACE) {
    keyHeld_ = true;
    SetLook(kPressed);
  }
  event.Skip();
}

void wxXiButton::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // Enter is marked held from the char hook, so the matching key-up clicks.
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    keyHeld_ = true;
    SetLook(kPressed);
  }
  event.Skip();
}

void wxXiButton::OnKeyUp(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    held_ = false;
    lastPointer_ = event.GetPosition();
    SetLook(PointerInside(lastPointer_) && hoverTracking_ ? kHover : kNormal);
    // Only a key that went down here presses the button.
    if (keyHeld_) {
      keyHeld_ = false;
      // The key goes on before the click is sent.
      event.Skip();
      SendClick();
      return;
    }
  }
  event.Skip();
}

void wxXiButton::OnSetFocus(wxFocusEvent& event) {
  focused_ = true;
  Refresh(false);
  event.Skip();
}

void wxXiButton::OnKillFocus(wxFocusEvent& event) {
  focused_ = false;
  // Losing the focus cancels a key press, so its key-up sends no click.
  keyHeld_ = false;
  SetLook(kNormal);
  event.Skip();
}

// ---- Label, font, state, bitmap ----------------------------------------------------

void wxXiButton::SetLabel(const wxString& label) {
  wxControl::SetLabel(label);
  // An empty label leaves the accessible name as it was.
  if (created_ && !label.empty()) host::a11y::SetName(this, host::a11y::NameFromLabel(label));
  // Clearing the caches makes LabelExtent read and measure the label again.
  labelCache_.clear();
  extentValid_ = false;
  InvalidateBestSize();
  if (created_ && exactFit_) {
    wxSizeEvent fit(GetSize(), GetId());
    OnSize(fit);
  }
  Refresh(false);
}

bool wxXiButton::SetFont(const wxFont& font) {
  const bool changed = wxControl::SetFont(font);
  labelCache_.clear();
  extentValid_ = false;
  InvalidateBestSize();
  Refresh(false);
  return changed;
}

wxWindow* wxXiButton::SetDefault() {
  wxWindow* previous = wxButtonBase::SetDefault();
  Refresh(false);
  return previous;
}

void wxXiButton::DoEnable(bool enable) {
  wxControl::DoEnable(enable);
  // Disabling drops any press and capture, and resets the look so the button does not come back
  // pressed.
  if (!enable) {
    held_ = keyHeld_ = false;
    ReleaseCapture();
    look_ = kNormal;
  }
  Refresh(false);
}

// Only the normal state has a bitmap; every other state reports none.
wxBitmap wxXiButton::DoGetBitmap(State which) const { return which == State_Normal ? icon_ : wxBitmap(); }

wxSize wxXiButton::IconSize() const {
  if (!icon_.IsOk()) return wxSize(0, 0);
  return wxSize(static_cast<int>(std::lround(icon_.GetLogicalWidth())),
                static_cast<int>(std::lround(icon_.GetLogicalHeight())));
}

void wxXiButton::OnDpiChanged(wxDPIChangedEvent& event) {
  event.Skip();
  // The icon is picked again from its bundle at the new scale. Dropping the face makes ComposeFace
  // build it again.
  icon_ = BitmapForWindow(iconBundle_, this);
  face_ = wxBitmap();
  InvalidateBestSize();
  Refresh(false);
}

void wxXiButton::DoSetBitmap(const wxBitmapBundle& bitmap, State which) {
  // Only the normal-state bitmap is drawn; the looks are the face's business.
  if (which != State_Normal) return;
  iconBundle_ = bitmap;
  icon_ = BitmapForWindow(bitmap, this);
  InvalidateBestSize();
  if (created_ && exactFit_) {
    wxSizeEvent fit(GetSize(), GetId());
    OnSize(fit);
  }
  Refresh(false);
}

void wxXiButton::DoSetBitmapPosition(wxDirection) {
  // The icon always sits left of the label.
}

#ifdef __WXGTK__
// Both forward straight to wxControl, not through wxButton.
GdkWindow* wxXiButton::GTKGetWindow(wxArrayGdkWindows& windows) const { return wxControl::GTKGetWindow(windows); }

void wxXiButton::DoApplyWidgetStyle(GtkRcStyle* style) { wxControl::DoApplyWidgetStyle(style); }
#endif

#if wxUSE_MARKUP
bool wxXiButton::DoSetLabelMarkup(const wxString& markup) {
  // Markup is stripped to a plain label, and the call always reports success.
  SetLabel(RemoveMarkup(markup));
  return true;
}
#endif

// ---- Icons ---------------------------------------------------------------------------

bool SetButtonIcon(wxButton* button, const unsigned char* data, std::size_t size) {
  if (!button) return false;
  wxImage image = ImageFromPngData(data, size);
  if (!image.IsOk()) return false;
  // The PNG is scaled to 16x16 whatever its size, and the icon goes left of the label.
  image.Rescale(16, 16, wxIMAGE_QUALITY_NORMAL);
  button->SetBitmap(wxBitmap(image));
  button->SetBitmapPosition(wxLEFT);
  return true;
}

bool SetButtonIcon(wxButton* button, const char* resourceName) {
  wxBitmapBundle icon = LoadEmbeddedBundle(resourceName);
  if (!button || !icon.IsOk()) return false;
  // Our button pictures are 16 x 16; one of another size is shown at 16.
  if (icon.GetDefaultSize() != wxSize(16, 16)) {
    wxImage image = LoadEmbeddedImage(resourceName);
    image.Rescale(16, 16, wxIMAGE_QUALITY_NORMAL);
    icon = wxBitmapBundle::FromImage(image);
  }
  button->SetBitmap(icon);
  button->SetBitmapPosition(wxLEFT);
  return true;
}
