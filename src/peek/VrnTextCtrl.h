// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text pane of the peek: multi-line, read-only, web links detected and
// clickable, a selection that stays visible when the pane loses the focus,
// a thin border.
#include <cstddef>
#include <string>
#include <vector>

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

  // Shows text into which zero-width spaces were put at these indexes (to
  // keep the layout fast): a copy leaves them out, so that what reaches the
  // clipboard is the file's own text.
  void ShowText(const std::u16string& text, const std::vector<std::size_t>& insertedAt);
  void Clear() override;
  // The selection, as it is in the file, onto the clipboard (also Ctrl+C).
  void Copy() override;
  // The text shown, as it is in the file (without the inserted spaces).
  wxString FileText() const;

private:
  wxString FileRange(long from, long to) const;
  std::vector<long> inserted_;  // positions of the inserted spaces, in characters
};
