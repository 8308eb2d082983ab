// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/EncodingDetect.h"

#include <algorithm>
#include <utility>

namespace {

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }

bool StartsWith(const unsigned char* b, std::int64_t n, std::initializer_list<unsigned char> prefix) {
  if (n < static_cast<std::int64_t>(prefix.size())) return false;
  return std::equal(prefix.begin(), prefix.end(), b);
}

// A lead byte of the Korean code page followed by a trail byte. Tested before
// the Unicode forms, so UTF-8 text whose bytes form such a pair counts as
// Korean.
bool HasKoreanPair(const unsigned char* b, std::int64_t n) {
  for (std::int64_t i = 0; i + 1 < n; ++i) {
    const unsigned char lead = b[i];
    if ((InRange(lead, 0xB0, 0xC8) || InRange(lead, 0xCA, 0xFD)) && InRange(b[i + 1], 0xA1, 0xFE)) return true;
  }
  return false;
}

// UTF-16 without byte-order mark: the first ASCII unit decides the order.
std::int32_t Utf16Verdict(const unsigned char* b, std::int64_t n) {
  const std::int64_t limit = n > 4096 ? 4096 : n - 1;
  for (std::int64_t k = 0; k < limit; ++k) {
    if (b[k] < 0x80 && b[k + 1] == 0x00) return enc::kUtf16Le;
    if (b[k] == 0x00 && b[k + 1] < 0x80) return enc::kUtf16Be;
  }
  return enc::kUnknown;
}

// UTF-8 without byte-order mark: a three- or four-byte sequence decides for
// UTF-8. Two-byte sequences alone decide nothing (they are skipped).
std::int32_t Utf8Verdict(const unsigned char* b, std::int64_t n) {
  if (StartsWith(b, n, {0xEF, 0xBB, 0xBF})) return enc::kUtf8Bom;
  // Every byte is walked, the last one too: a text whose only 8-bit byte is
  // its last one is still 8-bit text.
  const std::int64_t limit = std::min<std::int64_t>(n, 8192);
  // A byte beyond the walked data never fits a sequence.
  const auto at = [&](std::int64_t i) -> int { return i < limit ? b[i] : -1; };
  const auto cont = [&](std::int64_t i, int lo = 0x80, int hi = 0xBF) {
    const int v = at(i);
    return v >= lo && v <= hi;
  };
  bool seen8bit = false;
  std::int64_t p = 0;
  while (p < limit) {
    const unsigned char c = b[p];
    if (c < 0x80) {
      ++p;
      continue;
    }
    seen8bit = true;
    if (InRange(c, 0xC2, 0xDF) && cont(p + 1)) {
      p += 2;
      continue;
    }
    if (c == 0xE0 && cont(p + 1, 0xA0, 0xBF) && cont(p + 2)) return enc::kUtf8;
    if (InRange(c, 0xE1, 0xEF) && cont(p + 1) && cont(p + 2)) return enc::kUtf8;
    // A four-byte form cut off by the end of the data: no verdict.
    if (p + 3 >= limit) return enc::kUnknown;
    if (c == 0xF0 && cont(p + 1, 0x90, 0xBF) && cont(p + 2) && cont(p + 3)) return enc::kUtf8;
    if (InRange(c, 0xF1, 0xF3) && cont(p + 1) && cont(p + 2) && cont(p + 3)) return enc::kUtf8;
    if (c == 0xF4 && cont(p + 1, 0x80, 0x8F) && cont(p + 2) && cont(p + 3)) return enc::kUtf8;
    ++p;
  }
  return seen8bit ? enc::kAnsiUnknown : enc::kAscii;
}

}  // namespace

std::int32_t DetectEncoding(const unsigned char* b, std::int64_t n) {
  if (b == nullptr || n <= 0) return enc::kUnknown;
  if (n == 1) return enc::kAnsiUnknown;
  if (n > 5 && StartsWith(b, n, {0x7B, 0x5C, 0x72, 0x74, 0x66})) return enc::kRtf;  // {\rtf
  if (StartsWith(b, n, {0xFF, 0xFE})) return enc::kUtf16LeBom;
  if (StartsWith(b, n, {0xFE, 0xFF})) return enc::kUtf16BeBom;
  if (n > 2 && StartsWith(b, n, {0xEF, 0xBB, 0xBF})) return enc::kUtf8Bom;
  if (n > 3 && StartsWith(b, n, {0x2B, 0x2F, 0x76}) &&
      (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2B || b[3] == 0x2F))
    return enc::kUtf7Signature;  // +/v8, +/v9, +/v+, +/v/
  if (HasKoreanPair(b, n)) return enc::kKorean;
  if (const std::int32_t utf16 = Utf16Verdict(b, n); utf16 != enc::kUnknown) return utf16;
  if (const std::int32_t utf8 = Utf8Verdict(b, n); utf8 != enc::kUnknown) return utf8;
  return enc::kAnsiUnknown;
}

int EncodingSignatureLength(std::int32_t code, const unsigned char* bytes, std::int64_t size) {
  switch (code) {
    case enc::kUtf16LeBom:
    case enc::kUtf16BeBom: return 2;
    case enc::kUtf8Bom: return 3;
    case enc::kUtf7Signature:
      return (bytes != nullptr && size > 4 && bytes[3] == 0x38 && bytes[4] == 0x2D) ? 5 : 4;
    default: return 0;
  }
}

std::u16string_view EncodingName(std::int32_t code) {
  switch (code) {
    case enc::kUnknown: return u"Unknown Encoding";
    case enc::kAnsiUnknown: return u"ANSI [Unknown]";
    case enc::kRtf: return u"RTF";
    case enc::kAscii: return u"ASCII (ANSI 437)";
    case enc::kJapanese: return u"ANSI [932]";
    case enc::kKorean: return u"ANSI [949]";
    case enc::kUtf7: return u"UTF-7";
    case enc::kUtf8: return u"UTF-8";
    case enc::kUtf16Le: return u"UTF-16 LE";
    case enc::kUtf16Be: return u"UTF-16 BE";
    case enc::kUtf8Bom: return u"UTF-8 (BOM)";
    case enc::kUtf16LeBom: return u"UTF-16 LE (BOM)";
    case enc::kUtf16BeBom: return u"UTF-16 BE (BOM)";
    default: return {};  // 65004 and unknown codes have no name
  }
}

void SwapByteOrder(unsigned char* bytes, std::int64_t count) {
  if (bytes == nullptr) return;
  for (std::int64_t i = 0; i + 1 < count; i += 2) std::swap(bytes[i], bytes[i + 1]);
}
