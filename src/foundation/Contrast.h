// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readability of text on a background, as WCAG 2 measures it, on 0x00BBGGRR
// colour values. Every place that paints text on a colour of its own choosing
// picks the text colour through ReadableTextOn, so a dark or high-contrast
// desktop theme cannot leave light text on a white face or the reverse.
#include <cstdint>

// The least contrast a text needs against its background (WCAG 2, level AA
// for normal text).
inline constexpr double kMinTextContrast = 4.5;
// The contrast a colour that had to be changed is moved to where it can be
// (level AAA): a light theme colour moved only to 4.5:1 on white would be a
// washed-out grey.
inline constexpr double kCorrectedTextContrast = 7.0;

// The relative luminance of a colour: 0 for black, 1 for white.
double RelativeLuminance(std::uint32_t colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// The lower contrast of colour against either end of a linear gradient. For
// the program's gradients, whose channels all move the same way, every
// colour in between has a luminance between the two ends'.
double ContrastOnGradient(std::uint32_t colour, std::uint32_t from, std::uint32_t to);

// The text colour to paint on a background running from `from` to `to`
// (equal for a flat one): preferred itself when it contrasts enough
// (kMinTextContrast) with both ends; otherwise preferred moved toward black
// or white, in the direction that can reach the contrast, by the least step
// that reaches kCorrectedTextContrast, or kMinTextContrast where that is out
// of reach; when neither black nor white reaches even that, the one of the
// two that contrasts best.
std::uint32_t ReadableTextOn(std::uint32_t from, std::uint32_t to, std::uint32_t preferred);
inline std::uint32_t ReadableTextOn(std::uint32_t background, std::uint32_t preferred) {
  return ReadableTextOn(background, background, preferred);
}

// True for a colour nearer black than white in luminance terms: text on it
// reads better in white than in black.
bool IsDarkColour(std::uint32_t colour);
