// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/EmbeddedImage.h"

#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include <wx/bitmap.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/window.h>

#include "resources.h"

namespace {

// "tool/back.png" -> "tool/back" + suffix.
std::string Sibling(const char* name, const char* suffix) {
  // The last dot counts, and a name without one keeps all of it: "about/logo.png" gives
  // "about/logo" before the suffix.
  std::string stem(name);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos) stem.erase(dot);
  return stem + suffix;
}

// The PNG as it is at 100 %, the drawing for every other size.
class DrawnArt : public wxBitmapBundleImpl {
public:
  DrawnArt(const wxBitmap& base, const wxBitmapBundle& drawing) : base_(base), drawing_(drawing) {}

  wxSize GetDefaultSize() const override { return base_.GetSize(); }

  // Each side is scaled and rounded on its own: a 16×16 base at scale 1.5 prefers 24×24.
  wxSize GetPreferredBitmapSizeAtScale(double scale) const override {
    const wxSize size = base_.GetSize();
    return wxSize(static_cast<int>(std::lround(size.x * scale)), static_cast<int>(std::lround(size.y * scale)));
  }

  // The PNG serves only its exact size; every other size is drawn once from the SVG and kept in
  // drawn_ for later requests.
  wxBitmap GetBitmap(const wxSize& size) override {
    if (size == base_.GetSize()) return base_;
    auto found = drawn_.find({size.x, size.y});
    if (found != drawn_.end()) return found->second;
    wxBitmap bitmap = drawing_.GetBitmap(size);
    drawn_.emplace(std::pair{size.x, size.y}, bitmap);
    return bitmap;
  }

private:
  wxBitmap base_;
  wxBitmapBundle drawing_;
  // Drawn bitmaps by width and height; it grows by one entry for each new size asked for.
  std::map<std::pair<int, int>, wxBitmap> drawn_;
};

}  // namespace

wxImage ImageFromPngData(const unsigned char* data, std::size_t size) {
  // Null or empty data yields an invalid image rather than an attempt to decode.
  if (!data || size == 0) return wxImage();
  // The application registers all handlers at start; a control used on its
  // own (a test, a tool) still needs PNG.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream in(data, size);
  wxImage image;
  wxLogNull quiet;  // a damaged picture is reported by the caller, not by a log box
  // A failed decode returns a fresh invalid image, never a partly loaded one.
  if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxImage();
  return image;
}

wxImage LoadEmbeddedImage(const char* name) {
  EmbeddedResource res = FindEmbeddedResource(name);
  return ImageFromPngData(res.data, res.size);
}

wxBitmapBundle LoadEmbeddedBundle(const char* name) {
  const wxImage base = LoadEmbeddedImage(name);
  if (!base.IsOk()) return wxBitmapBundle();
  // A larger PNG takes precedence over a drawing; the drawing is looked for only when no @2x
  // sibling decodes.
  const wxImage twice = LoadEmbeddedImage(Sibling(name, "@2x.png").c_str());
  if (twice.IsOk()) return wxBitmapBundle::FromBitmaps(wxBitmap(base), wxBitmap(twice));
  return BundleWithDrawing(wxBitmap(base), Sibling(name, ".svg").c_str());
}

wxBitmapBundle BundleWithDrawing(const wxBitmap& base, const char* drawing) {
  if (!base.IsOk()) return wxBitmapBundle();
  const EmbeddedResource svg = FindEmbeddedResource(drawing);
  if (svg.data) {
    // The drawing gets the base's size as its default size, so scale 1 maps to the PNG's pixel
    // size.
    const wxBitmapBundle drawn = wxBitmapBundle::FromSVG(svg.data, svg.size, base.GetSize());
    if (drawn.IsOk()) return wxBitmapBundle::FromImpl(new DrawnArt(base, drawn));
  }
  return wxBitmapBundle::FromBitmap(base);
}

double EmbeddedSharpScale(const char* name) {
  // Without the base PNG, siblings do not count. An SVG outranks an @2x PNG because it is sharp at
  // any scale.
  if (!FindEmbeddedResource(name).data) return 0;
  if (FindEmbeddedResource(Sibling(name, ".svg").c_str()).data) return std::numeric_limits<double>::max();
  if (FindEmbeddedResource(Sibling(name, "@2x.png").c_str()).data) return 2;
  return 1;
}

wxBitmap BitmapAtScale(const wxBitmapBundle& bundle, double scale) {
  if (!bundle.IsOk()) return wxBitmap();
  // The scale factor is the bitmap's height over the default height: a 32-pixel bitmap from a
  // 16-pixel bundle is marked 2.
  wxBitmap bitmap = bundle.GetBitmap(bundle.GetPreferredBitmapSizeAtScale(scale));
  // GetBitmap marks the scale on ports whose pixels are logical (GTK 3).
  if (bitmap.IsOk() && bundle.GetDefaultSize().y > 0)
    bitmap.SetScaleFactor(static_cast<double>(bitmap.GetHeight()) / bundle.GetDefaultSize().y);
  return bitmap;
}

wxBitmap BitmapForWindow(const wxBitmapBundle& bundle, const wxWindow* window) {
  // Without a window, the picture is taken at scale 1.
  return BitmapAtScale(bundle, window ? window->GetDPIScaleFactor() : 1.0);
}

std::vector<std::string> EmbeddedPictureNames() {
  std::vector<std::string> names;
  // The loop runs until EmbeddedResourceName returns null for an index.
  for (std::size_t i = 0; const char* name = EmbeddedResourceName(i); ++i) {
    const std::string_view n(name);
    if (n.size() < 4 || n.substr(n.size() - 4) != ".png") continue;
    if (n.find('@') != std::string_view::npos || n.substr(0, 6) == "icons/") continue;
    names.emplace_back(n);
  }
  return names;
}
