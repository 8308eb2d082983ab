// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ColourMath.h"

#include <algorithm>
#include <cmath>

namespace {

double ToLinear(int channel) {
  const double c = channel / 255.0;
  // Standard sRGB decoding: linear below the threshold, a 2.4 power curve above it.
  return c < 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double y) { return y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1.0 / 2.4) - 0.055; }

}  // namespace

std::uint32_t AdjustBrightness(std::uint32_t colour, int delta) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Red, green and blue each move by delta and are clamped, and the top byte is dropped:
    // 0x0010F0 with +20 gives 0x0024FF.
    const int channel = std::clamp(static_cast<int>((colour >> shift) & 0xFF) + delta, 0, 255);
    result |= static_cast<std::uint32_t>(channel) << shift;
  }
  return result;
}

std::uint32_t GrayOf(int red, int green, int blue, int* out) {
  const double y = 0.2989 * ToLinear(red) + 0.587 * ToLinear(green) + 0.114 * ToLinear(blue);
  // The weighted linear sum goes back through the sRGB curve and is rounded to nearest before
  // clamping.
  const int level = std::clamp(static_cast<int>(std::floor(FromLinear(y) * 255.0 + 0.5)), 0, 255);
  if (out) {
    *out = level;
    return 0x00FFFFFF;
  }
  const auto l = static_cast<std::uint32_t>(level);
  return l | l << 8 | l << 16;
}
