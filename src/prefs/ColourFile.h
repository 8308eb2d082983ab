// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour scheme of the main window and its colour settings file (.set).
//
// No toolkit here: the file is read and written as bytes, so the format is
// tested without a display and fuzzed as it is.
//
// File layout (little-endian, text in UTF-16LE):
//   int32 tag length (8) | the tag "Tavirune" shifted (ShiftText), u16 zero |
//   int32 N | N characters of colour text, u16 zero
// The colour text has one line per slot, "slot=rrggbb" and a line feed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace colours {

inline constexpr int kSlots = 6;
// Slots of the scheme.
inline constexpr int kForeground = 0;
inline constexpr int kBackground = 1;
inline constexpr int kSelectedText = 2;
inline constexpr int kGradientInitial = 3;
inline constexpr int kGradientFinal = 4;
inline constexpr int kImageBackground = 5;
// Slot 5 may hold this instead of a colour.
inline constexpr std::int32_t kTransparent = -1;

inline constexpr std::u16string_view kFileTag = u"Tavirune";
// The longest colour text a file may announce.
inline constexpr std::int32_t kMaxTextLength = 8191;
// The most bytes a valid file needs to be read: the fixed fields and the
// longest colour text with its terminating zero.
inline constexpr std::size_t kMaxFileBytes = 4 + 18 + 4 + 2 * kMaxTextLength + 2;

// A colour value 0x00BBGGRR.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int Red(std::int32_t c) { return c & 0xFF; }
constexpr int Green(std::int32_t c) { return (c >> 8) & 0xFF; }
constexpr int Blue(std::int32_t c) { return (c >> 16) & 0xFF; }

using Scheme = std::array<std::int32_t, kSlots>;

// Dark red-black text on white, white selected text on a blue-grey gradient,
// and a transparent image background.
constexpr Scheme DefaultScheme() {
  return {Rgb(15, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(210, 210, 250), Rgb(100, 100, 140), kTransparent};
}

// A stored scheme with every slot that holds no colour (high bits set; only
// the image background may be transparent) put back to its default, so a
// damaged or older settings file cannot paint text in the background colour.
Scheme Sanitized(const std::int32_t (&stored)[kSlots]);

// "0=0f0000\n1=ffffff\n..." for the six slots; a transparent slot 5 is
// written as black.
std::u16string SchemeText(const Scheme& scheme);

// The whole file for a scheme.
std::string EncodeColourFile(const Scheme& scheme);

// What an import found: the slots the file names, in its last word for each.
struct ImportedScheme {
  std::array<bool, kSlots> present{};
  Scheme values{};
};

// Reads a colour settings file. False, with out unchanged, when the bytes are
// not one: a tag length other than 8, another tag, a negative or too large
// text length, or fewer bytes than the lengths announce. Lines without "=",
// with "=" first, with something other than a slot number 0..5 before it
// are skipped; colour digits that are not hexadecimal count as far as they
// are valid (0 when none is).
bool DecodeColourFile(std::string_view bytes, ImportedScheme& out);

// The file name offered for an export: the local time text with every
// character a file name may not hold removed and blanks turned into "_",
// then "_Tavirune Colors.set".
std::u16string SuggestedExportName(std::u16string_view localTimeText);

}  // namespace colours
