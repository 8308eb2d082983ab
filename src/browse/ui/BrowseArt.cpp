// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/BrowseArt.h"

#include <algorithm>
#include <cmath>

#include <wx/artprov.h>
#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace browseart {
namespace {

// Takes 16 times the scale, rounded and never below 1: scale 1.5 gives 24 device pixels, scale 2
// gives 32.
int DevicePixels(double scale) { return std::max(1, static_cast<int>(std::lround(kIconSize * scale))); }

wxBitmap WithScale(const wxImage& image, double scale) {
  wxBitmap bitmap(image);
  // The scale factor makes the bitmap draw at 16 logical pixels whatever its device size.
  bitmap.SetScaleFactor(scale);
  return bitmap;
}

// Drawn when the icon theme lacks a picture, so a list never shows a hole.
// The shape is laid out on the 16 x 16 grid and filled at the device size.
wxBitmap DrawnFolder(const wxColour& body, double scale) {
  const int n = DevicePixels(scale);
  wxImage img(n, n);
  img.InitAlpha();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) img.SetAlpha(x, y, 0);
  auto put = [&](int x, int y, const wxColour& c) {
    img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
    img.SetAlpha(x, y, 255);
  };
  // Maps a point of the 16 x 16 grid to device pixels: at 32 pixels, grid(7, 0).x is 14.
  auto grid = [n](int x, int y) { return wxPoint(x * n / kIconSize, y * n / kIconSize); };
  // The rim is one grid cell thick but at least one pixel.
  const int edge = std::max(1, n / kIconSize);
  // The tab covers grid rows 3 to 4 over columns 1 to 7, above the body.
  for (int y = grid(0, 3).y; y < grid(0, 4).y; ++y)
    for (int x = grid(1, 0).x; x < grid(7, 0).x; ++x) put(x, y, body);
  // The body spans columns 1 to 15 and rows 4 to 14. Its outer ring, edge pixels wide, is a darker
  // shade of the body colour.
  const wxPoint top = grid(1, 4), bottom = grid(15, 14);
  for (int y = top.y; y < bottom.y; ++y)
    for (int x = top.x; x < bottom.x; ++x) {
      const bool rim = y < top.y + edge || y >= bottom.y - edge || x < top.x + edge || x >= bottom.x - edge;
      put(x, y, rim ? body.ChangeLightness(70) : body);
    }
  return WithScale(img, scale);
}

wxImage Faded(const wxImage& src, bool dark) {
  wxImage img = src.ConvertToGreyscale();
  // An image without alpha first gets a fully opaque channel, so the fade below has something to
  // scale.
  if (!img.HasAlpha()) img.InitAlpha();
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) {
      // Every pixel keeps 55 percent of its opacity.
      img.SetAlpha(x, y, static_cast<unsigned char>(img.GetAlpha(x, y) * 0.55));
      if (dark) {
        // Lighten so the folder reads on a dark row.
        const unsigned char v = static_cast<unsigned char>(std::min(255, img.GetRed(x, y) + 90));
        img.SetRGB(x, y, v, v, v);
      }
    }
  return img;
}

}  // namespace

wxBitmap ThemeIcon(const std::vector<std::string>& names, double scale) {
  const int n = DevicePixels(scale);
  for (const auto& name : names) {
    // The bundle asks the theme for the icon at the device size, so that a
    // larger scale gets the theme's larger picture, not 16 pixels blown up.
    const wxBitmapBundle bundle =
        wxArtProvider::GetBitmapBundle(wxString::FromUTF8(name.c_str()), wxART_LIST, wxSize(kIconSize, kIconSize));
    if (!bundle.IsOk()) continue;
    // Asks the bundle for the device size, but the bitmap it returns may still have another size.
    wxBitmap bmp = bundle.GetBitmap(wxSize(n, n));
    if (!bmp.IsOk()) continue;
    // A picture of another size is scaled to n x n, so every icon has the same device size.
    if (bmp.GetWidth() != n || bmp.GetHeight() != n)
      return WithScale(bmp.ConvertToImage().Scale(n, n, wxIMAGE_QUALITY_HIGH), scale);
    bmp.SetScaleFactor(scale);
    return bmp;
  }
  // Invalid when no name matched; the callers below then fall back on a drawn picture.
  return wxBitmap();
}

wxBitmap Folder(double scale) {
  wxBitmap b = ThemeIcon({"folder"}, scale);
  return b.IsOk() ? b : DrawnFolder(wxColour(230, 190, 90), scale);
}

wxBitmap OpenFolder(double scale) {
  wxBitmap b = ThemeIcon({"folder-open", "document-open", "folder"}, scale);
  return b.IsOk() ? b : DrawnFolder(wxColour(240, 210, 120), scale);
}

wxBitmap PathFolder(double scale) {
  wxBitmap b = ThemeIcon({"folder"}, scale);
  return b.IsOk() ? b : DrawnFolder(wxColour(200, 170, 80), scale);
}

wxBitmap HiddenFolder(bool forDarkBackground, double scale) {
  // Built from Folder, so it fades either the theme's folder or the drawn one.
  return WithScale(Faded(Folder(scale).ConvertToImage(), forDarkBackground), scale);
}

wxBitmap MarkedFolder(bool pathRow, double scale) {
  wxBitmap base = pathRow ? PathFolder(scale) : Folder(scale);
  wxImage img = base.ConvertToImage();
  if (!img.HasAlpha()) img.InitAlpha();
  // A small square badge in the lower right corner: cells 9..14 of the 16 x 16 grid.
  const int n = img.GetWidth();
  // The badge square runs from grid cell 9 up to 15. At 16 pixels that is 6 x 6, with a white rim
  // one cell wide.
  const int from = 9 * n / kIconSize, to = 15 * n / kIconSize, edge = std::max(1, n / kIconSize);
  const wxColour mark = pathRow ? wxColour(200, 40, 40) : wxColour(40, 90, 200);
  for (int y = from; y < to && y < img.GetHeight(); ++y)
    for (int x = from; x < to; ++x) {
      const bool rim = y < from + edge || y >= to - edge || x < from + edge || x >= to - edge;
      img.SetRGB(x, y, rim ? 255 : mark.Red(), rim ? 255 : mark.Green(), rim ? 255 : mark.Blue());
      img.SetAlpha(x, y, 255);
    }
  return WithScale(img, scale);
}

wxBitmap File(double scale) {
  wxBitmap b = ThemeIcon({"text-x-generic", "application-x-generic", "unknown"}, scale);
  // Without a theme file icon, the drawn folder shape stands in, in light grey.
  return b.IsOk() ? b : DrawnFolder(wxColour(235, 235, 235), scale);
}

int LogicalWidth(const wxBitmap& bitmap) {
  // Gives 0 for an invalid bitmap, otherwise the logical width rounded to whole pixels.
  return bitmap.IsOk() ? static_cast<int>(std::lround(bitmap.GetLogicalWidth())) : 0;
}

int LogicalHeight(const wxBitmap& bitmap) {
  return bitmap.IsOk() ? static_cast<int>(std::lround(bitmap.GetLogicalHeight())) : 0;
}

int BrightnessClass(const wxColour& c) {
  // Perceived grey level of an sRGB colour.
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s < 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // Each channel is linearised, weighted and re-encoded to an sRGB grey. Mid grey 128 gives about
  // 0.216 linear and comes back as 128, class 1; white gives 255, class 2.
  const double y = 0.2989 * lin(c.Red()) + 0.587 * lin(c.Green()) + 0.114 * lin(c.Blue());
  const double e = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
  const int grey = static_cast<int>(std::floor(e * 255 + 0.5));
  return grey < 85 ? 0 : (grey > 170 ? 2 : 1);
}

}  // namespace browseart
