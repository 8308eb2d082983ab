// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DlgAbout.h"

#include <algorithm>
#include <cmath>
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/generic/stattextg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "controls/EmbeddedImage.h"
#include "controls/ScreenArea.h"
#include "controls/TextColours.h"
#include "controls/VrnImgPanel.h"
#include "controls/VrnURLPanel.h"
#include "host/gui/Accessibility.h"

#ifndef TAVIRUNE_HOMEPAGE
#define TAVIRUNE_HOMEPAGE "https://tavirune.org/"
#endif

namespace {

// Scales a point size by 1.2, rounding to the nearest whole point.
wxFont Larger(wxFont font) {
  font.SetPointSize(static_cast<int>(std::lround(font.GetPointSize() * 1.2)));
  return font;
}

VrnImgPanel* AddPicture(wxWindow* parent, wxSizer* sizer, const char* name, long border) {
  const wxBitmapBundle picture = LoadEmbeddedBundle(name);
  if (!picture.IsOk()) return nullptr;
  auto* panel = new VrnImgPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, border);
  panel->SetBackgroundColour(*wxWHITE);
  panel->SetPicture(picture);
  // A picture to look at, not a stop of the keyboard's.
  panel->DisableFocusFromKeyboard();
  panel->SetCanFocus(false);
  host::a11y::Describe(panel, host::a11y::Role::Image, wxEmptyString);
  panel->SetMinClientSize(picture.GetDefaultSize());
  panel->SetClientSize(picture.GetDefaultSize());
  sizer->Add(panel, 0, wxALIGN_CENTER_HORIZONTAL);
  return panel;
}

}  // namespace

wxColour DlgAbout::RingColour(int ring) {
  // Each ring is 26 lighter per channel than the one outside it.
  const int value = std::min(186 + 26 * ring, 255);
  return wxColour(value, value, value);
}

DlgAbout::DlgAbout(wxWindow* parent, const wxPoint& pos)
    : wxDialog(parent, aboutids::kAboutBox, wxGetTranslation("About Tavirune Nova"), pos, wxSize(400, 460),
               wxBORDER_NONE | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog") {
  requested_ = pos;
  host::a11y::Describe(this, host::a11y::Role::Dialog, GetTitle());
  SetBackgroundColour(*wxWHITE);
  const wxFont normal = GetFont();
  wxFont bold = normal;
  bold.MakeBold();
  const wxFont large = Larger(bold);
  const wxFont larger = Larger(large);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->AddSpacer(36);
  AddPicture(this, column, "about/logo.png", wxBORDER_STATIC);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  AddText(row, "Version", larger, wxALL);
  version_ = AddText(row, "0.3.4.9 - Nova", larger, wxALL);
  version_->SetForegroundColour(*wxBLUE);
  AddText(row, "Unicode", larger, wxALL);
  row->AddStretchSpacer();
  column->Add(row, 0, wxEXPAND);

  column->AddSpacer(10);
  auto* second = new wxBoxSizer(wxVERTICAL);
  if (AddPicture(this, second, "about/picture.png", wxBORDER_NONE)) {
    column->AddSpacer(10);
    column->Add(second, 0, wxEXPAND);
  } else {
    delete second;
  }

  // The licence line in the body font: larger or bold, it would not fit the
  // box's width.
  licence_ = AddText(column, "Free software under the GNU GPL, version 3 or later.", normal,
                     wxALL | wxALIGN_CENTER_HORIZONTAL);
  AddText(column, wxString::FromUTF8("\xC2\xA9 2026 The Tavirune developers."), normal,
          wxALL | wxALIGN_CENTER_HORIZONTAL);
  AddText(column, "File/directory renaming utility.\nSupports Unicode.", large, wxALL | wxALIGN_CENTER_HORIZONTAL)
      ->SetWindowStyle(wxALIGN_CENTRE_HORIZONTAL);
  AddText(column, "Made with wxWidgets for the Linux desktop.", normal, wxALL | wxALIGN_CENTER_HORIZONTAL);
  link_ = new VrnURLPanel(this);
  link_->SetLink(TAVIRUNE_HOMEPAGE);
  host::a11y::Describe(link_, host::a11y::Role::PushButton, TAVIRUNE_HOMEPAGE);
  column->Add(link_, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  column->AddSpacer(16);
  SetSizer(column);
  Layout();

  for (wxWindow* child : GetChildren())
    if (child != link_) WatchMouse(child);
  WatchMouse(link_);
  WatchMouse(this);
  Bind(wxEVT_PAINT, &DlgAbout::OnPaint, this);
  Bind(wxEVT_CHAR_HOOK, &DlgAbout::OnCharHook, this);
  Refresh();
}

wxGenericStaticText* DlgAbout::AddText(wxSizer* sizer, const wxString& text, const wxFont& font, int flags) {
  auto* label = new wxGenericStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  label->SetBackgroundColour(*wxWHITE);
  // The box is white on every theme: its text is dark even where the theme's is light.
  label->SetForegroundColour(ReadableOn(*wxWHITE, ThemeText()));
  label->SetFont(font);
  label->SetInitialSize();
  sizer->Add(label, 0, flags, 5);
  return label;
}

// The link's own text has handlers of its own (hover, open); everything else
// in the box drags and closes it.
void DlgAbout::WatchMouse(wxWindow* window) {
  window->Bind(wxEVT_LEFT_DOWN, &DlgAbout::OnLeftDown, this);
  window->Bind(wxEVT_LEFT_UP, &DlgAbout::OnLeftUp, this);
  window->Bind(wxEVT_MOTION, &DlgAbout::OnMotion, this);
  // A pointer that jumps onto a window may arrive without a motion event.
  window->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
    if (link_->Hover()) link_->SetHover(false);
    event.Skip();
  });
}

int DlgAbout::ShowModal() {
  CallAfter([this] {
    // A window manager may centre a new dialog on its parent whatever place
    // it asked for; the box goes back to where the user left it.
    if (requested_ != wxDefaultPosition && GetPosition() != requested_) Move(requested_);
    // A screen smaller than the box (a large scale halves the logical
    // screen): the box shrinks to the work area and stays wholly on it.
    const wxRect area = FrameArea(this, WorkAreaOf(this));
    const wxRect now = GetRect();
    if (!area.Contains(now)) {
      CapMinSizeToArea(this, area);
      SetSize(FitOnArea(now, area));
    }
    // The pointer waits at the centre of the box, where a click closes it;
    // it goes there once the window manager has put the box in its place.
    warpTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      const wxSize size = GetClientSize();
      WarpPointer(size.x / 2, size.y / 2);
    });
    warpTimer_.StartOnce(150);
  });
  return wxDialog::ShowModal();
}

void DlgAbout::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  for (int ring = 0; ring < 3; ++ring) {
    dc.SetPen(wxPen(RingColour(ring)));
    dc.DrawRectangle(ring, ring, size.x - 2 * ring, size.y - 2 * ring);
  }
}

void DlgAbout::OnLeftDown(wxMouseEvent& event) {
  dragging_ = false;
  event.Skip();
}

void DlgAbout::OnLeftUp(wxMouseEvent& event) {
  if (dragging_) {
    dragging_ = false;
    return;
  }
  Finish();
  event.Skip(false);
}

void DlgAbout::OnMotion(wxMouseEvent& event) {
  if (link_->Hover()) link_->SetHover(false);
  if (event.LeftIsDown() && !dragging_) {
    // The window manager moves the box, as when its caption is dragged.
    dragging_ = true;
    const wxPoint at = wxGetMousePosition();
    gtk_window_begin_move_drag(GTK_WINDOW(GetHandle()), 1, at.x, at.y, gtk_get_current_event_time());
    return;
  }
  event.Skip();
}

void DlgAbout::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    Finish();
    return;
  }
  event.Skip();
}

void DlgAbout::Finish() {
  if (IsModal()) EndModal(0);
}

void DlgAbout::Dismantle() {
  warpTimer_.Stop();
  Unbind(wxEVT_PAINT, &DlgAbout::OnPaint, this);
  Hide();
  DestroyChildren();
}

wxString CreditsText() {
  return "Tavirune stands on wxWidgets. Many thanks to its authors, Julian Smart, Vadim Zeitlin, "
         "Robert Roebling, Stefan Csomor, Vaclav Slavik and the hundreds of contributors who keep it "
         "alive, and to the GTK, GLib, zlib, libpng, libjpeg and libtiff projects beneath it.\n\n"
         "Thanks also to the translators, who bring Tavirune and the toolkit to the languages of "
         "their users.";
}
