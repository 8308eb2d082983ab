// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text pane of the peek: multi-line, read-only, web links detected and
// clickable, a selection that stays visible when the pane loses the focus,
// a thin border.
#include <wx/textctrl.h>

class VrnTextCtrl : public wxTextCtrl {
public:
  static constexpr wxWindowID kPeekId = 11030;
  static constexpr long kPeekStyle =
      wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_AUTO_URL | wxTE_NOHIDESEL | wxBORDER_THEME;

  VrnTextCtrl(wxWindow* parent, wxWindowID id = kPeekId, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = kPeekStyle);

  // Text and background colours; an invalid colour keeps the toolkit's.
  void SetColours(const wxColour& text, const wxColour& background);
};
