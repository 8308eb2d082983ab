// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/WxText.h"

#include "host/Names.h"

namespace {

// The high surrogate range is D800 to DBFF; the low range, on the next line, is DC00 to DFFF.
bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

wxString ToWx(std::u16string_view text) {
  // wchar_t is 32-bit on this platform: one unit per code point.
  std::wstring points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      points += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      // A surrogate without its partner becomes U+FFFD.
      points += L'\uFFFD';
    } else {
      points += static_cast<wchar_t>(c);
    }
  }
  return wxString(points.c_str(), points.size());
}

std::u16string FromWx(const wxString& text) {
  std::u16string out;
  out.reserve(text.length());
  for (wxUniChar uc : text) {
    char32_t c = uc.GetValue();
    // Values beyond U+10FFFF, and surrogates, become U+FFFD before host::AppendUtf16 encodes them.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    host::AppendUtf16(c, out);
  }
  return out;
}
