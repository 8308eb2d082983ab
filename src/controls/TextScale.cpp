// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TextScale.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/window.h>

// Multiplies the font's size against 10 points by the screen's resolution against 96 dpi. A
// 12-point font at 120 dpi gives 1.2 × 1.25 = 1.5. A missing window or font falls back to the GUI
// font, then to 10 points.
double TextScale(const wxWindow* window) {
  wxFont font = window ? window->GetFont() : wxFont();
  if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // GTK folds the desktop's text scaling into the screen's resolution.
  double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
  // A resolution of zero or below means GDK has none to give, and the factor then rests on the
  // font alone.
  if (dpi <= 0) dpi = 96.0;
  const double points = font.IsOk() ? font.GetFractionalPointSize() : 10.0;
  return std::max(1.0, points / 10.0 * dpi / 96.0);
}

int TextScaled(const wxWindow* window, int pixels) {
  // Rounds half away from zero: 15 pixels at a scale of 1.5 is 22.5, so 23.
  return static_cast<int>(std::lround(pixels * TextScale(window)));
}

void KeepThemeHeight(wxWindow* textBox) {
  int least = 0;
  gtk_widget_get_preferred_height(textBox->GetHandle(), &least, nullptr);
  // The minimum is only raised, never lowered, and its width is kept.
  if (least > textBox->GetBestSize().y) textBox->SetMinSize(wxSize(textBox->GetMinSize().x, least));
}
