// SPDX-License-Identifier: GPL-3.0-or-later
#include "peek/VrnTextCtrl.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "controls/WxText.h"

namespace {

// Ctrl+C and the toolkit's own menu copy through this signal: the pane's
// copy takes its place.
void OnCopyClipboard(GtkTextView* view, gpointer self) {
  g_signal_stop_emission_by_name(view, "copy-clipboard");
  static_cast<VrnTextCtrl*>(self)->Copy();
}

}  // namespace

VrnTextCtrl::VrnTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size, style) {
  if (GtkWidget* view = GetConnectWidget(); view && GTK_IS_TEXT_VIEW(view))
    g_signal_connect(view, "copy-clipboard", G_CALLBACK(OnCopyClipboard), this);
}

void VrnTextCtrl::SetColours(const wxColour& text, const wxColour& background) {
  if (text.IsOk()) SetForegroundColour(text);
  if (background.IsOk()) SetBackgroundColour(background);
  // The text already shown keeps the colours it was put in with: it takes
  // the new ones too, as does all text to come.
  const wxTextAttr style(GetForegroundColour(), GetBackgroundColour());
  SetDefaultStyle(style);
  if (GetLastPosition() > 0) SetStyle(0, GetLastPosition(), style);
  Refresh();
}

void VrnTextCtrl::ShowText(const std::u16string& text, const std::vector<std::size_t>& insertedAt) {
  // The control counts characters, not UTF-16 units.
  inserted_.clear();
  long chars = 0;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (next < insertedAt.size() && insertedAt[next] == i) {
      inserted_.push_back(chars);
      ++next;
    }
    const bool lowHalf = text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 &&
                         text[i - 1] <= 0xDBFF;
    if (!lowHalf) ++chars;
  }
  ChangeValue(ToWx(text));
}

void VrnTextCtrl::Clear() {
  inserted_.clear();
  wxTextCtrl::Clear();
}

wxString VrnTextCtrl::FileRange(long from, long to) const {
  const wxString shown = GetRange(from, to);
  const auto first = std::lower_bound(inserted_.begin(), inserted_.end(), from);
  const auto last = std::lower_bound(inserted_.begin(), inserted_.end(), to);
  if (first == last) return shown;
  // Copied piece by piece between the inserted spaces: a long run may hold
  // one after every character.
  wxString text;
  text.reserve(shown.length());
  std::size_t copied = 0;
  for (auto it = first; it != last; ++it) {
    const std::size_t at = static_cast<std::size_t>(*it - from);
    if (at >= shown.length()) break;
    text.append(shown, copied, at - copied);
    copied = at + 1;
  }
  if (copied < shown.length()) text.append(shown, copied, wxString::npos);
  return text;
}

wxString VrnTextCtrl::FileText() const { return FileRange(0, GetLastPosition()); }

void VrnTextCtrl::Copy() {
  long from = 0, to = 0;
  GetSelection(&from, &to);
  if (from >= to) return;
  const wxString text = FileRange(from, to);
  wxClipboardLocker lock;
  if (!lock) return;
  wxTheClipboard->SetData(new wxTextDataObject(text));
}
