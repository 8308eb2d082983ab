// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures compiled into the program (the files under resources/).
#include <cstddef>
#include <string>
#include <vector>

#include <wx/bmpbndl.h>
#include <wx/image.h>

class wxWindow;

// Decodes PNG bytes; an invalid image when there are none or they do not decode.
wxImage ImageFromPngData(const unsigned char* data, std::size_t size);

// Looks a picture up by its path below resources/ ("msg/strip_top.png").
wxImage LoadEmbeddedImage(const char* name);

// One of our pictures at every scale. At 100 % it is the PNG itself, so the
// program looks as it always did; at other scales the larger PNG beside it
// ("about/logo@2x.png") or its drawing ("tool/back.svg") gives the pixels,
// so that nothing is a 16 pixel picture blown up. Empty when the PNG is missing.
wxBitmapBundle LoadEmbeddedBundle(const char* name);

// A picture from elsewhere at 100 % (the toolkit's own 16 pixel art) with
// our drawing of it (an SVG under resources/) for every other scale. The
// picture alone when the drawing is missing.
wxBitmapBundle BundleWithDrawing(const wxBitmap& base, const char* drawing);

// The largest scale at which the picture has pixels of its own: 1 for a lone
// PNG, 2 with an @2x PNG, a huge number for a drawing; 0 when it is missing.
double EmbeddedSharpScale(const char* name);

// The picture of a bundle for the window's scale: in device pixels and marked
// with that scale, so that wxDC::DrawBitmap draws it at its logical size.
wxBitmap BitmapForWindow(const wxBitmapBundle& bundle, const wxWindow* window);

// The picture a bundle gives for a scale, in device pixels and marked with it.
wxBitmap BitmapAtScale(const wxBitmapBundle& bundle, double scale);

// The pictures compiled in that are drawn at their own size (PNG files, not
// their larger variants, not the application icon's sizes).
std::vector<std::string> EmbeddedPictureNames();
