// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour helpers on 0x00BBGGRR values.
#include <cstdint>

// Adds delta to red, green and blue, each clamped to 0..255.
std::uint32_t AdjustBrightness(std::uint32_t colour, int delta);

// The perceived grey level (0..255) of a colour, computed in linear light.
// Without out: the grey as a colour (the level in all three channels).
// With out: the level goes to *out and the result is white.
std::uint32_t GrayOf(int red, int green, int blue, int* out = nullptr);
