// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/EmbeddedImage.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "resources.h"

wxImage ImageFromPngData(const unsigned char* data, std::size_t size) {
  if (!data || size == 0) return wxImage();
  // The application registers all handlers at start; a control used on its
  // own (a test, a tool) still needs PNG.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream in(data, size);
  wxImage image;
  wxLogNull quiet;  // a damaged picture is reported by the caller, not by a log box
  if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxImage();
  return image;
}

wxImage LoadEmbeddedImage(const char* name) {
  EmbeddedResource res = FindEmbeddedResource(name);
  return ImageFromPngData(res.data, res.size);
}
