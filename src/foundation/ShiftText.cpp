// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/ShiftText.h"

// Units below the offset move up and the rest move down, so 0x0041 becomes 0x8041 and 0x8041
// becomes 0x0041 again.
char16_t ShiftUnit(char16_t c) {
  return c < kShiftTextOffset ? static_cast<char16_t>(c + kShiftTextOffset)
                              : static_cast<char16_t>(c - kShiftTextOffset);
}

bool ShiftText(char16_t* text, char16_t* destination) {
  if (text == nullptr || text[0] == 0) return false;
  char16_t* out = destination ? destination : text;
  std::size_t i = 0;
  for (; text[i] != 0; ++i) out[i] = ShiftUnit(text[i]);
  // In place, the source keeps its own terminator; a separate destination is terminated at the
  // counted length.
  if (destination) destination[i] = 0;
  return true;
}

std::u16string ShiftedCopy(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ShiftUnit(c);
  return out;
}
