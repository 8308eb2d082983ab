// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window shows on the screen, read back from the X server, to tell
// whether two renderings of a control differ (the keyboard focus drawn or not).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

#include <wx/window.h>

namespace testenv {

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// The window's client area as the screen shows it now, with margin pixels
// around it (where a focus ring may be drawn), kept within the screen.
inline Pixels Shown(wxWindow* window, int margin = 0) {
  window->Update();
  const wxSize size = window->GetClientSize();
  const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
  Pixels shown;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XSync(display, False);
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  const int x = std::max(0, at.x - margin), y = std::max(0, at.y - margin);
  const int width = std::min(screenWidth, at.x + size.x + margin) - x;
  const int height = std::min(screenHeight, at.y + size.y + margin) - y;
  if (width <= 0 || height <= 0) return shown;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return shown;
  shown.width = width;
  shown.height = height;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      for (int shift : {16, 8, 0}) shown.rgb.push_back(static_cast<unsigned char>(pixel >> shift));
    }
  XDestroyImage(image);
  return shown;
}

// How many pixels differ; -1 when the two are not of one size (or empty).
inline int DifferentPixels(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) return -1;
  int count = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3)
    count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return count;
}

}  // namespace testenv
