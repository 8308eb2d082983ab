// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures compiled into the program (the PNG files under resources/).
#include <cstddef>

#include <wx/image.h>

// Decodes PNG bytes; an invalid image when there are none or they do not decode.
wxImage ImageFromPngData(const unsigned char* data, std::size_t size);

// Looks a picture up by its path below resources/ ("msg/strip_top.png").
wxImage LoadEmbeddedImage(const char* name);
