// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Characters.h"

std::size_t CharacterCount(std::u16string_view text) {
  // Each low half that completes a pair removes one unit from the count: "a" plus an emoji is 3
  // units, giving 3 - 1 = 2.
  std::size_t count = text.size();
  for (std::size_t i = 1; i < text.size(); ++i)
    if (SplitsPair(text, i)) --count;
  return count;
}

std::size_t UnitOffsetOf(std::u16string_view text, std::size_t chars) {
  std::size_t i = 0;
  // Steps two units over a whole pair and one otherwise.
  for (; i < text.size() && chars > 0; --chars) i += SplitsPair(text, i + 1) ? 2 : 1;
  return i;
}
