// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TextColours.h"

#include <cstdint>

#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "foundation/Contrast.h"

namespace {

// Drops the alpha byte but keeps the three channels in the order wxColour(unsigned long) reads
// them, so a value from ReadableTextOn converts straight back into a colour.
std::uint32_t Value(const wxColour& c) { return static_cast<std::uint32_t>(c.GetRGB()) & 0xFFFFFF; }

// Moves each channel of a toward b by percentOfB percent, truncating: a red of 200 and 100 at 25
// gives 200 + (-100)*25/100 = 175.
wxColour Mixed(const wxColour& a, const wxColour& b, int percentOfB) {
  auto mix = [percentOfB](int x, int y) { return static_cast<unsigned char>(x + (y - x) * percentOfB / 100); };
  return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

// The toolkit's renderer, but for the background of selected rows.
class ReadableSelectionRenderer : public wxDelegateRendererNative {
public:
  ReadableSelectionRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}
  // Selected rows get a flat rectangle in ReadableSelection's colour; the base renderer then draws
  // with the selected flag cleared, so it cannot paint its own selection over it.
  void DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override {
    if (flags & wxCONTROL_SELECTED) {
      const wxColour back = ReadableSelection(flags & wxCONTROL_FOCUSED);
      dc.SetBrush(wxBrush(back));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(rect);
    }
    // Whatever else the toolkit marks (the current row), on top.
    wxDelegateRendererNative::DrawItemSelectionRect(win, dc, rect, flags & ~wxCONTROL_SELECTED);
  }
};

}  // namespace

wxColour ReadableOn(const wxColour& background, const wxColour& preferred) {
  return ReadableOn(background, background, preferred);
}

wxColour ReadableOn(const wxColour& from, const wxColour& to, const wxColour& preferred) {
  const std::uint32_t chosen = ReadableTextOn(Value(from), Value(to), Value(preferred));
  // The preferred colour is returned as given when it is kept, so its alpha survives.
  if (chosen == Value(preferred)) return preferred;
  return wxColour(static_cast<unsigned long>(chosen));
}

wxColour ThemeText() { return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT); }

bool ThemeIsDark() { return IsDarkColour(Value(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))); }

wxColour ReadableSelection(bool focused) {
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
  wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  // An unfocused selection is a quarter of the way toward the list's background.
  if (!focused) back = Mixed(back, wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX), 25);
  // Contrast is symmetric: the background is moved as a text colour would be.
  const std::uint32_t readable = ReadableTextOn(Value(text), Value(back));
  // The highlight is returned itself when it already reads, keeping its alpha.
  return readable == Value(back) ? back : wxColour(static_cast<unsigned long>(readable));
}

void UseReadableSelections() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Set returns the renderer it replaces, which is deleted here; the flag keeps a second call from
  // wrapping this renderer again.
  delete wxRendererNative::Set(new ReadableSelectionRenderer);
}

void SetCheckBoxLabelColour(wxCheckBox* box, const wxColour& colour) {
  if (!box) return;
  // The label is the check box's GTK child; without one there is nothing to colour.
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(box->GetHandle()));
  if (!label) return;
  GtkCssProvider* css = gtk_css_provider_new();
  const wxString rule = "* { color: " + colour.GetAsString(wxC2S_HTML_SYNTAX) + "; }";
  gtk_css_provider_load_from_data(css, rule.utf8_str(), -1, nullptr);
  // Application priority outranks the theme's text colour.
  gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}
