// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Characters as the user counts them: a surrogate pair (a character outside
// the Basic Multilingual Plane, such as an emoji) is one character, never two
// halves. A lone surrogate (an undecodable byte of a host name) is one too.
#include <cstddef>
#include <string_view>

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Whether a cut at unit offset i would split a surrogate pair.
inline bool SplitsPair(std::u16string_view text, std::size_t i) {
  return i > 0 && i < text.size() && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]);
}

// The number of characters of text.
std::size_t CharacterCount(std::u16string_view text);

// The unit offset at which character number chars starts (text.size() for
// chars at or past the end).
std::size_t UnitOffsetOf(std::u16string_view text, std::size_t chars);
