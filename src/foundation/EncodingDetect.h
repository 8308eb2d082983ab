// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Guessing the encoding of a text file from its first bytes.
//
// The codes are Windows code page numbers where one exists, plus a few of the
// program's own (0, 1, 2, and 65002..65007 for the UTF forms with and without
// byte-order mark).
#include <cstdint>
#include <string_view>

namespace enc {
inline constexpr std::int32_t kUnknown = 0;       // no data
inline constexpr std::int32_t kAnsiUnknown = 1;   // 8-bit text of an unknown code page
inline constexpr std::int32_t kRtf = 2;
inline constexpr std::int32_t kAscii = 437;       // 7-bit only
inline constexpr std::int32_t kJapanese = 932;    // only chosen by the user
inline constexpr std::int32_t kKorean = 949;
inline constexpr std::int32_t kUtf7 = 65000;      // only chosen by the user
inline constexpr std::int32_t kUtf8 = 65001;
inline constexpr std::int32_t kUtf16Le = 65002;
inline constexpr std::int32_t kUtf16Be = 65003;
inline constexpr std::int32_t kUtf7Signature = 65004;
inline constexpr std::int32_t kUtf8Bom = 65005;
inline constexpr std::int32_t kUtf16LeBom = 65006;
inline constexpr std::int32_t kUtf16BeBom = 65007;
}  // namespace enc

// The encoding code of bytes[0..count). Only the bytes given are read.
std::int32_t DetectEncoding(const unsigned char* bytes, std::int64_t count);

// How many leading bytes a signature takes for a code (the byte-order mark or
// the UTF-7 signature): 2, 3, or 0.
// The bytes of a UTF-7 signature are told by the bytes themselves: four, or
// five when "+/v8" is closed by "-"; without them four.
int EncodingSignatureLength(std::int32_t code, const unsigned char* bytes = nullptr, std::int64_t size = 0);

// The display name of a code; the empty text for codes without one.
std::u16string_view EncodingName(std::int32_t code);

// Exchanges the two bytes of every complete pair (big- to little-endian
// UTF-16 and back); an odd last byte stays.
void SwapByteOrder(unsigned char* bytes, std::int64_t count);
