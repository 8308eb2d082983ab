// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/Names.h"

#include <cstdint>

namespace host {
namespace {

// Stands in for a lone surrogate that no host byte could have produced, and for each maximal
// invalid subpart when decoding ordinary UTF-8 text.
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEscapeBase = 0xDC00;  // byte b (0x80..0xFF) <-> U+DC00 + b
constexpr char16_t kSyntaxBase = 0xF000;  // reserved character c <-> U+F000 + c

// The characters a host name may hold but an internal path uses as syntax.
constexpr bool IsSyntaxChar(std::uint32_t c) {
  switch (c) {
    case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|': return true;
    default: return false;
  }
}

// True only for U+F000 plus one of the eight syntax characters: U+F05C qualifies because 0x5C is a
// backslash, while U+F041 does not. The range test runs first, so the subtraction never wraps for
// smaller values.
constexpr bool IsMappedSyntaxChar(std::uint32_t c) {
  return c >= kSyntaxBase && c < kSyntaxBase + 0x80 && IsSyntaxChar(c - kSyntaxBase);
}

// Decodes one UTF-8 sequence at s[0..n). On success returns its length and the
// code point; on failure returns 0 and sets `valid` to the length of the
// longest valid prefix (at least 1), which is one maximal invalid subpart.
std::size_t DecodeUtf8(const unsigned char* s, std::size_t n, std::uint32_t& cp, std::size_t& valid) {
  const unsigned char b0 = s[0];
  std::size_t len;
  // Only the second byte gets a narrowed range, which rejects overlong forms, surrogates and code
  // points above U+10FFFF: E0 needs A0..BF, ED needs 80..9F, F0 needs 90..BF and F4 needs 80..8F.
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    valid = 1;
    return 0;
  }
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char lower = i == 1 ? lo : 0x80;
    const unsigned char upper = i == 1 ? hi : 0xBF;
    // A short input or an out-of-range byte ends the sequence. `valid` counts the bytes that did
    // fit: for E2 82 41 it is 2, so only E2 82 is the invalid subpart and 41 is read afresh.
    if (i >= n || s[i] < lower || s[i] > upper) {
      valid = i;
      return 0;
    }
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  return len;
}

// Encodes by range. For example, U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// For example, U+1F600 minus 0x10000 leaves 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and
// the low unit is 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::uint32_t cp, std::u16string& out) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

void AppendNameToInternal(std::string_view hostBytes, std::u16string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(hostBytes.data());
  const std::size_t n = hostBytes.size();
  // Every host byte yields at most one unit: an escaped byte gives one, and a four-byte sequence
  // gives two. So n more units always suffice.
  out.reserve(out.size() + n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      // ASCII, including a NUL byte, passes through unchanged, except the syntax characters: ':'
      // (0x3A) becomes U+F03A.
      out.push_back(IsSyntaxChar(b) ? static_cast<char16_t>(kSyntaxBase + b) : static_cast<char16_t>(b));
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t valid = 0;
    const std::size_t len = DecodeUtf8(s + i, n - i, cp, valid);
    if (len == 0 || IsMappedSyntaxChar(cp)) {
      // Escape one byte and look again at the next: the bytes of an invalid
      // sequence each become an escape. A spelled-out U+F05C etc. is escaped
      // too, or it would come back as the character it stands for.
      const std::size_t count = len == 0 ? 1 : len;
      // For invalid input the count is 1, so the next byte is decoded again. The bytes C3 28
      // therefore give U+DCC3 and then '('.
      for (std::size_t k = 0; k < count; ++k) out.push_back(static_cast<char16_t>(kEscapeBase + s[i + k]));
      i += count;
      continue;
    }
    AppendUtf16(cp, out);
    i += len;
  }
}

void AppendNameToHost(std::u16string_view internal, std::string& out) {
  const std::size_t n = internal.size();
  out.reserve(out.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = internal[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (IsHigh(c) && i + 1 < n && IsLow(internal[i + 1])) {
      // Recombines a surrogate pair into one code point before re-encoding it as UTF-8, so a
      // character above U+FFFF comes back as its original four bytes.
      AppendUtf8(0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (internal[i + 1] - 0xDC00), out);
      ++i;
    } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
      out.push_back(static_cast<char>(c - kEscapeBase));
    } else if (IsHigh(c) || IsLow(c)) {
      AppendUtf8(kReplacement, out);
    } else if (IsMappedSyntaxChar(c)) {
      // Undoes the syntax mapping, so U+F03A is written as the byte ':'.
      out.push_back(static_cast<char>(c - kSyntaxBase));
    } else {
      AppendUtf8(c, out);
    }
  }
}

std::u16string NameToInternal(std::string_view hostBytes) {
  std::u16string out;
  AppendNameToInternal(hostBytes, out);
  return out;
}

std::string NameToHost(std::u16string_view internal) {
  std::string out;
  AppendNameToHost(internal, out);
  return out;
}

// Escaped bytes are lone low surrogates, so they reach the U+FFFD branch. Valid pairs are copied
// unchanged and mapped syntax characters shown as themselves.
std::u16string DisplayName(std::u16string_view internal) {
  std::u16string out;
  out.reserve(internal.size());
  const std::size_t n = internal.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = internal[i];
    if (IsHigh(c) && i + 1 < n && IsLow(internal[i + 1])) {
      out.push_back(c);
      out.push_back(internal[++i]);
    } else if (IsHigh(c) || IsLow(c)) {
      out.push_back(kReplacement);
    } else if (IsMappedSyntaxChar(c)) {
      out.push_back(static_cast<char16_t>(c - kSyntaxBase));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool IsControlChar(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// A tab (0x09) becomes U+2409. Because C0 controls and DEL are handled first, the IsControlChar
// branch only ever sees C1 and bidirectional controls.
std::u16string VisibleText(std::u16string_view display) {
  std::u16string out;
  out.reserve(display.size());
  for (char16_t c : display) {
    if (c < 0x20) {
      out += static_cast<char16_t>(0x2400 + c);
    } else if (c == 0x7F) {
      out += char16_t(0x2421);
    } else if (IsControlChar(c)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += u"<U+";
      // Writes four hex digits, highest nibble first: U+202E gives "2", "0", "2", "E".
      for (int shift = 12; shift >= 0; shift -= 4) out += static_cast<char16_t>(kHex[(c >> shift) & 0xF]);
      out += u'>';
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string VisibleName(std::u16string_view internal) { return VisibleText(DisplayName(internal)); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::u16string out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      out.push_back(s[i++]);
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t valid = 0;
    const std::size_t len = DecodeUtf8(s + i, n - i, cp, valid);
    if (len == 0) {
      out.push_back(kReplacement);
      // Skips the whole invalid subpart reported by DecodeUtf8, so E2 82 41 gives one U+FFFD and
      // then 'A', rather than one replacement per byte.
      i += valid;
    } else {
      AppendUtf16(cp, out);
      i += len;
    }
  }
  return out;
}

// Unlike AppendNameToHost, this has no escape handling: an escaped byte U+DC80..U+DCFF becomes
// U+FFFD here.
std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  const std::size_t n = utf16.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = utf16[i];
    if (IsHigh(c) && i + 1 < n && IsLow(utf16[i + 1])) {
      AppendUtf8(0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), out);
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      AppendUtf8(kReplacement, out);
    } else {
      AppendUtf8(c, out);
    }
  }
  return out;
}

}  // namespace host
