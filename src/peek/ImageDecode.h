// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding a picture file at the size it is shown. A JPEG is decoded at a
// reduced scale by libjpeg itself (through GdkPixbuf), which is where large
// photos spend their time; other formats go through the toolkit's image
// handlers and are scaled afterwards. No window is touched: this runs on the
// image peek's worker thread.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "host/HostTypes.h"

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};
// Buffers a wxImage can take over (it frees them with free()).
using MallocBytes = std::unique_ptr<unsigned char, FreeDeleter>;

struct DecodedPicture {
  // None with no pixels: the decoding was cancelled. Other: not a picture
  // that can be read. Anything else: the file could not be opened or read.
  host::Error error = host::Error::None;
  int width = 0;  // the picture's own size
  int height = 0;
  int shownWidth = 0;  // the size of the pixels below
  int shownHeight = 0;
  MallocBytes rgb;    // shownWidth * shownHeight * 3
  MallocBytes alpha;  // shownWidth * shownHeight, or null

  bool Ok() const { return error == host::Error::None && rgb != nullptr; }
};

// The size a w x h picture is drawn at in a box: never enlarged; a picture
// too large in either direction is scaled down keeping its aspect ratio (the
// side that is too large decides, the other follows, at least 1 pixel). A
// box without area leaves the size alone.
void FitPictureSize(int w, int h, int boxWidth, int boxHeight, int& outWidth, int& outHeight);

// Reads and decodes a picture file (internal path) to fit the box.
// cancelled() is asked between chunks of work; once it answers true the
// result has no pixels and error None.
DecodedPicture DecodePictureToFit(std::u16string_view internalPath, int boxWidth, int boxHeight,
                                  const std::function<bool()>& cancelled);
