// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TextColours.h"

#include <cstdint>

#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/settings.h>

#include "foundation/Contrast.h"

namespace {

std::uint32_t Value(const wxColour& c) { return static_cast<std::uint32_t>(c.GetRGB()) & 0xFFFFFF; }

}  // namespace

wxColour ReadableOn(const wxColour& background, const wxColour& preferred) {
  return ReadableOn(background, background, preferred);
}

wxColour ReadableOn(const wxColour& from, const wxColour& to, const wxColour& preferred) {
  const std::uint32_t chosen = ReadableTextOn(Value(from), Value(to), Value(preferred));
  if (chosen == Value(preferred)) return preferred;
  return wxColour(static_cast<unsigned long>(chosen));
}

wxColour ThemeText() { return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT); }

bool ThemeIsDark() { return IsDarkColour(Value(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))); }

void SetCheckBoxLabelColour(wxCheckBox* box, const wxColour& colour) {
  if (!box) return;
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(box->GetHandle()));
  if (!label) return;
  GtkCssProvider* css = gtk_css_provider_new();
  const wxString rule = "* { color: " + colour.GetAsString(wxC2S_HTML_SYNTAX) + "; }";
  gtk_css_provider_load_from_data(css, rule.utf8_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}
