// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reversible scrambling of UTF-16 text: every unit c becomes c + K when
// c < K, else c - K. With K = 0x8000 applying it twice gives the text back.
// The colour settings file keeps its signature in this form, so a plain-text
// signature is not taken for one.
#include <string>
#include <string_view>

inline constexpr char16_t kShiftTextOffset = 0x8000;

char16_t ShiftUnit(char16_t c);

// text is zero-terminated. In place when destination is null, else into
// destination (which must hold the text and its terminator, and is then
// terminated). False for an empty text.
bool ShiftText(char16_t* text, char16_t* destination = nullptr);
// The shifted copy of a text; empty for an empty text.
std::u16string ShiftedCopy(std::u16string_view text);
