// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Red sits in the low byte and blue at shift 16, as the values are 0x00BBGGRR.
int Channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// a moved toward b by step / steps, channel by channel, rounded.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int step, int steps) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int from = Channel(a, shift), to = Channel(b, shift);
    // Doubling the numerator and adding steps rounds to nearest: 0 moved toward 255 at step 1 of
    // 64 gives (510 + 64) / 128 = 4.
    const int value = from + ((to - from) * step * 2 + steps) / (2 * steps);
    out |= static_cast<std::uint32_t>(std::clamp(value, 0, 255)) << shift;
  }
  return out;
}

}  // namespace

double RelativeLuminance(std::uint32_t colour) {
  return 0.2126 * Linear(Channel(colour, 0)) + 0.7152 * Linear(Channel(colour, 8)) +
         0.0722 * Linear(Channel(colour, 16));
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The order of a and b does not matter; white against black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double ContrastOnGradient(std::uint32_t colour, std::uint32_t from, std::uint32_t to) {
  return std::min(ContrastRatio(colour, from), ContrastRatio(colour, to));
}

std::uint32_t ReadableTextOn(std::uint32_t from, std::uint32_t to, std::uint32_t preferred) {
  // The top byte is cleared, so preferred comes back as a plain 0x00BBGGRR value.
  preferred &= 0xFFFFFF;
  if (ContrastOnGradient(preferred, from, to) >= kMinTextContrast) return preferred;
  const double onBlack = ContrastOnGradient(kBlack, from, to), onWhite = ContrastOnGradient(kWhite, from, to);
  // Toward the extreme that reaches the contrast; toward white when both
  // do and the preferred colour is already the lighter one for the ground.
  std::uint32_t target = onWhite >= onBlack ? kWhite : kBlack;
  if (onBlack >= kMinTextContrast && onWhite >= kMinTextContrast)
    target = RelativeLuminance(preferred) > (RelativeLuminance(from) + RelativeLuminance(to)) / 2 ? kWhite : kBlack;
  const double reachable = ContrastOnGradient(target, from, to);
  // When even the chosen extreme falls short of 4.5:1, there is nothing to search for, so the
  // extreme itself is returned.
  if (reachable < kMinTextContrast) return target;
  // The search aims for 7:1 where the extreme gets there, and settles for 4.5:1 otherwise.
  const double wanted = reachable >= kCorrectedTextContrast ? kCorrectedTextContrast : kMinTextContrast;
  constexpr int kSteps = 64;
  // Each step moves preferred 1/64 further toward target, so the first hit is the smallest change;
  // step 64 would be target itself, which is returned below.
  for (int step = 1; step < kSteps; ++step) {
    const std::uint32_t candidate = Mix(preferred, target, step, kSteps);
    if (ContrastOnGradient(candidate, from, to) >= wanted) return candidate;
  }
  return target;
}

// Comparing the two ratios puts the split at a luminance of about 0.18, where both ratios are
// equal.
bool IsDarkColour(std::uint32_t colour) { return ContrastRatio(colour, kWhite) > ContrastRatio(colour, kBlack); }
