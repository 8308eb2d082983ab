// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast arithmetic behind every text colour the program picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "foundation/Contrast.h"

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

TEST(Contrast, LuminanceAndRatioMatchTheWcagFormulas) {
  // Reference values worked out by hand from the WCAG 2 definitions.
  const struct {
    std::uint32_t a, b;
    double luminanceA, ratio;
  } cases[] = {
      {Rgb(0, 0, 0), Rgb(255, 255, 255), 0.0, 21.0},
      {Rgb(255, 255, 255), Rgb(255, 255, 255), 1.0, 1.0},
      {Rgb(255, 0, 0), Rgb(0, 0, 0), 0.2126, 5.252},
      {Rgb(0, 255, 0), Rgb(0, 0, 0), 0.7152, 15.304},
      {Rgb(0, 0, 255), Rgb(255, 255, 255), 0.0722, 8.592},
      {Rgb(128, 128, 128), Rgb(255, 255, 255), 0.21586, 3.949},
      {Rgb(119, 119, 119), Rgb(255, 255, 255), 0.18447, 4.478},  // the famous near miss
      {Rgb(118, 118, 118), Rgb(255, 255, 255), 0.18116, 4.542},
      {Rgb(15, 0, 0), Rgb(255, 255, 255), 0.00102, 20.58},
      {Rgb(238, 238, 236), Rgb(53, 53, 53), 0.85382, 10.56},  // Adwaita dark's text on its window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " / " << c.b);
    EXPECT_NEAR(RelativeLuminance(c.a), c.luminanceA, 0.0005);
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
    EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
  }
}

TEST(Contrast, AGradientIsAsReadableAsItsWorseEnd) {
  EXPECT_NEAR(ContrastOnGradient(Rgb(255, 255, 255), Rgb(74, 74, 114), Rgb(200, 200, 240)),
              ContrastRatio(Rgb(255, 255, 255), Rgb(200, 200, 240)), 1e-12);
  EXPECT_NEAR(ContrastOnGradient(Rgb(0, 0, 0), Rgb(74, 74, 114), Rgb(200, 200, 240)),
              ContrastRatio(Rgb(0, 0, 0), Rgb(74, 74, 114)), 1e-12);
}

TEST(Contrast, ReadableTextKeepsAGoodColourAndMovesABadOneJustFarEnough) {
  const std::uint32_t white = Rgb(255, 255, 255), black = 0;
  const struct {
    const char* name;
    std::uint32_t from, to, preferred;
    std::uint32_t expected;  // 0xFFFFFFFF: only "readable and not the preferred colour" is asked
  } cases[] = {
      {"dark text on white stays", white, white, Rgb(15, 0, 0), Rgb(15, 0, 0)},
      {"the theme's light text on a white message face", white, white, Rgb(238, 238, 236), 0xFFFFFFFFu},
      {"dark text on a dark panel turns light", Rgb(53, 53, 53), Rgb(53, 53, 53), Rgb(15, 0, 0), 0xFFFFFFFFu},
      {"white text on the closed combo's grey gradient", Rgb(250, 250, 250), Rgb(202, 202, 202), white,
       0xFFFFFFFFu},
      {"dark text on the closed combo's grey gradient stays", Rgb(250, 250, 250), Rgb(202, 202, 202),
       Rgb(46, 52, 54), Rgb(46, 52, 54)},
      {"mid grey on mid grey darkens", Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(120, 120, 120),
       0xFFFFFFFFu},
      // No colour reads on both ends of the selection gradient: the better extreme.
      {"impossible gradient", Rgb(74, 74, 114), Rgb(200, 200, 240), white, black},
      {"white on black stays", black, black, white, white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t got = ReadableTextOn(c.from, c.to, c.preferred);
    if (c.expected != 0xFFFFFFFFu) {
      EXPECT_EQ(got, c.expected) << std::hex << got;
      continue;
    }
    EXPECT_NE(got, c.preferred);
    // As far as the corrected contrast where black or white can reach it,
    // else as far as the least; and not much further.
    const double best = std::max(ContrastOnGradient(black, c.from, c.to), ContrastOnGradient(white, c.from, c.to));
    const double wanted = best >= kCorrectedTextContrast ? kCorrectedTextContrast : kMinTextContrast;
    EXPECT_GE(ContrastOnGradient(got, c.from, c.to), wanted) << std::hex << got;
    EXPECT_LT(ContrastOnGradient(got, c.from, c.to), wanted + 1.0) << std::hex << got;
  }
  // The flat form is the gradient form with equal ends.
  EXPECT_EQ(ReadableTextOn(Rgb(53, 53, 53), Rgb(15, 0, 0)), ReadableTextOn(Rgb(53, 53, 53), Rgb(53, 53, 53), Rgb(15, 0, 0)));
}

TEST(Contrast, DarkColours) {
  const struct {
    std::uint32_t colour;
    bool dark;
  } cases[] = {{Rgb(255, 255, 255), false}, {Rgb(0, 0, 0), true},     {Rgb(53, 53, 53), true},
               {Rgb(246, 245, 244), false}, {Rgb(128, 128, 128), false}, {Rgb(100, 100, 100), true}};
  for (const auto& c : cases) EXPECT_EQ(IsDarkColour(c.colour), c.dark) << std::hex << c.colour;
}

}  // namespace
