// SPDX-License-Identifier: GPL-3.0-or-later
#include "peek/VrnTextCtrl.h"

VrnTextCtrl::VrnTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, style) {}

void VrnTextCtrl::SetColours(const wxColour& text, const wxColour& background) {
  if (text.IsOk()) SetForegroundColour(text);
  if (background.IsOk()) SetBackgroundColour(background);
  Refresh();
}
