// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recognition of image files by their first bytes.
#include <cstddef>
#include <cstdint>

namespace image_kind {
inline constexpr int kPng = 0;
inline constexpr int kJpeg = 1;
inline constexpr int kGif = 2;
inline constexpr int kBmp = 3;
inline constexpr int kIcon = 4;
inline constexpr int kCursor = 8;
inline constexpr int kUnknown = -1;
}  // namespace image_kind

// One of the image_kind values for the first count bytes of a file; a
// signature longer than count is never looked at beyond it.
int ImageKindOfHeader(const std::uint8_t* bytes, std::size_t count);
