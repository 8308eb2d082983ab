// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Case folding for name matching: the simple upper-case mapping of single
// UTF-16 units. One unit always maps to one unit, so a folded copy has the
// length of its source and positions found in it are positions in the
// source. Surrogate units map to themselves, so characters outside the BMP
// are compared exactly.
#include <cstddef>
#include <string_view>

// The simple upper-case form of one UTF-16 unit.
char16_t SimpleUpper(char16_t c);

// Writes the upper-case form of text to out, which must hold text.size() units.
void SimpleUpperInto(std::u16string_view text, char16_t* out);
