// SPDX-License-Identifier: GPL-3.0-or-later
#include "browse/ui/BrowseArt.h"

#include <cmath>

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace browseart {
namespace {

// Drawn when the icon theme lacks a picture, so a list never shows a hole.
wxBitmap DrawnFolder(const wxColour& body) {
  wxImage img(kIconSize, kIconSize);
  img.InitAlpha();
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) img.SetAlpha(x, y, 0);
  auto put = [&](int x, int y, const wxColour& c) {
    img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
    img.SetAlpha(x, y, 255);
  };
  for (int x = 1; x < 7; ++x) put(x, 3, body);
  for (int y = 4; y < 14; ++y)
    for (int x = 1; x < 15; ++x) put(x, y, (y == 4 || y == 13 || x == 1 || x == 14) ? body.ChangeLightness(70) : body);
  return wxBitmap(img);
}

wxImage Faded(const wxImage& src, bool dark) {
  wxImage img = src.ConvertToGreyscale();
  if (!img.HasAlpha()) img.InitAlpha();
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) {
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

wxBitmap ThemeIcon(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    wxBitmap bmp = wxArtProvider::GetBitmap(wxString::FromUTF8(name.c_str()), wxART_LIST, wxSize(kIconSize, kIconSize));
    if (bmp.IsOk()) {
      if (bmp.GetWidth() != kIconSize || bmp.GetHeight() != kIconSize)
        bmp = wxBitmap(bmp.ConvertToImage().Scale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH));
      return bmp;
    }
  }
  return wxBitmap();
}

wxBitmap Folder() {
  wxBitmap b = ThemeIcon({"folder"});
  return b.IsOk() ? b : DrawnFolder(wxColour(230, 190, 90));
}

wxBitmap OpenFolder() {
  wxBitmap b = ThemeIcon({"folder-open", "document-open", "folder"});
  return b.IsOk() ? b : DrawnFolder(wxColour(240, 210, 120));
}

wxBitmap PathFolder() {
  wxBitmap b = ThemeIcon({"folder"});
  return b.IsOk() ? b : DrawnFolder(wxColour(200, 170, 80));
}

wxBitmap HiddenFolder(bool forDarkBackground) {
  return wxBitmap(Faded(Folder().ConvertToImage(), forDarkBackground));
}

wxBitmap MarkedFolder(bool pathRow) {
  wxBitmap base = pathRow ? PathFolder() : Folder();
  wxImage img = base.ConvertToImage();
  if (!img.HasAlpha()) img.InitAlpha();
  // A small square badge in the lower right corner.
  const wxColour mark = pathRow ? wxColour(200, 40, 40) : wxColour(40, 90, 200);
  for (int y = 9; y < 15; ++y)
    for (int x = 9; x < 15; ++x) {
      const bool edge = y == 9 || y == 14 || x == 9 || x == 14;
      img.SetRGB(x, y, edge ? 255 : mark.Red(), edge ? 255 : mark.Green(), edge ? 255 : mark.Blue());
      img.SetAlpha(x, y, 255);
    }
  return wxBitmap(img);
}

wxBitmap File() {
  wxBitmap b = ThemeIcon({"text-x-generic", "application-x-generic", "unknown"});
  return b.IsOk() ? b : DrawnFolder(wxColour(235, 235, 235));
}

int BrightnessClass(const wxColour& c) {
  // Perceived grey level of an sRGB colour.
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s < 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double y = 0.2989 * lin(c.Red()) + 0.587 * lin(c.Green()) + 0.114 * lin(c.Blue());
  const double e = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
  const int grey = static_cast<int>(std::floor(e * 255 + 0.5));
  return grey < 85 ? 0 : (grey > 170 ? 2 : 1);
}

}  // namespace browseart
