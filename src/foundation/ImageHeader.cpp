// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ImageHeader.h"

#include <cstring>

int ImageKindOfHeader(const std::uint8_t* b, std::size_t count) {
  using namespace image_kind;
  if (b == nullptr) return kUnknown;
  if (count >= 3 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return kGif;
  if (count >= 2 && b[0] == 0xFF && b[1] == 0xD8) return kJpeg;
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (count >= 8 && std::memcmp(b, kPngSignature, 8) == 0) return kPng;
  if (count >= 2 && b[0] == 'B' && b[1] == 'M') return kBmp;
  // Icon and cursor files: a directory header (reserved 0, type 1 or 2), then
  // the first directory entry, whose reserved byte is 0 and, for an icon,
  // whose colour-plane count is 0 or 1.
  if (count >= 22 && b[0] == 0 && b[1] == 0 && b[3] == 0 && b[9] == 0) {
    if (b[2] == 1 && b[10] <= 1) return kIcon;
    if (b[2] == 2) return kCursor;
  }
  return kUnknown;
}
