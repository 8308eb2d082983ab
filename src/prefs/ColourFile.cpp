// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/ColourFile.h"

#include "foundation/NameCheck.h"
#include "foundation/ShiftText.h"

namespace colours {

namespace {

// The tag length written to and required in the first header field; the tag field after it holds 8
// UTF-16 units and a zero unit, 18 bytes in all.
constexpr std::int32_t kTagLength = 8;
// The int32 tag length, the 18-byte tag field and the int32 text length, so the colour text always
// starts at byte 26.
constexpr std::size_t kHeaderBytes = 4 + 18 + 4;

// Writes v as four bytes, least significant first; e.g. 8 becomes 08 00 00 00, and a negative
// value is written as its unsigned bit pattern.
void PutInt(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Each UTF-16 unit is written low byte first and a zero unit ends the text, so n units take 2n + 2
// bytes.
void PutText(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  out.append(2, '\0');
}

// Reads back what PutInt wrote; nothing is bounds-checked here, so the caller must know that at +
// 4 bytes exist.
std::int32_t GetInt(std::string_view bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// One little-endian UTF-16 unit from bytes at and at + 1, unchecked like GetInt.
char16_t GetUnit(std::string_view bytes, std::size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Two lowercase hex digits of the low byte of value; e.g. 15 gives "0f".
void AppendHex2(std::u16string& out, int value) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Up to two characters read as hexadecimal, as far as they are digits.
int HexPair(std::u16string_view text) {
  int value = 0;
  // Stops at the first non-digit, so "f" gives 15, "fz" gives 15 and "zf" gives 0.
  for (std::size_t i = 0; i < text.size() && i < 2; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) break;
    value = value * 16 + d;
  }
  return value;
}

// A slot number: one or more decimal digits and nothing else; -1 otherwise.
int SlotNumber(std::u16string_view text) {
  // Refusing more than three characters bounds the value at 999 before any arithmetic; ReadLine
  // then checks it against the slot range.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// A line that fails any check leaves scheme untouched, and a later line for the same slot
// overwrites an earlier one.
void ReadLine(std::u16string_view line, ImportedScheme& scheme) {
  // Drops a trailing carriage return, so CR LF line ends parse like plain line feeds.
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  const std::size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos || eq == 0) return;
  const int slot = SlotNumber(line.substr(0, eq));
  if (slot < 0 || slot >= kSlots) return;
  // At most six characters after "=" are used; missing pairs count as 0, e.g. "3=ff" sets slot 3
  // to Rgb(255, 0, 0).
  const std::u16string_view digits = line.substr(eq + 1, 6);
  auto pair = [&digits](std::size_t at) { return at < digits.size() ? HexPair(digits.substr(at, 2)) : 0; };
  scheme.values[slot] = Rgb(pair(0), pair(2), pair(4));
  scheme.present[slot] = true;
}

}  // namespace

std::u16string SchemeText(const Scheme& scheme) {
  std::u16string text;
  for (int slot = 0; slot < kSlots; ++slot) {
    // Transparent has every bit set and would print as ffffff, so it is written as 000000.
    const std::int32_t c = scheme[slot] == kTransparent ? 0 : scheme[slot];
    // A single digit character per slot, which holds while kSlots is at most 10.
    text += static_cast<char16_t>(u'0' + slot);
    text += u'=';
    AppendHex2(text, Red(c));
    AppendHex2(text, Green(c));
    AppendHex2(text, Blue(c));
    text += u'\n';
  }
  return text;
}

std::string EncodeColourFile(const Scheme& scheme) {
  const std::u16string text = SchemeText(scheme);
  std::string out;
  // Exactly the final size: the 26 header bytes, two bytes per text unit and the terminating zero
  // unit.
  out.reserve(kHeaderBytes + 2 * text.size() + 2);
  PutInt(out, kTagLength);
  PutText(out, ShiftedCopy(kFileTag));
  // The count is of UTF-16 units, not bytes, and leaves out the terminator.
  PutInt(out, static_cast<std::int32_t>(text.size()));
  PutText(out, text);
  return out;
}

bool DecodeColourFile(std::string_view bytes, ImportedScheme& out) {
  if (bytes.size() < kHeaderBytes) return false;
  if (GetInt(bytes, 0) != kTagLength) return false;
  // The tag field: 8 shifted characters and a zero; compared up to its first zero.
  std::u16string tag;
  // At most the nine units of the tag field, bytes 4 to 21, which the size check above guarantees
  // are there.
  for (std::size_t at = 4; at < 22; at += 2) {
    const char16_t c = GetUnit(bytes, at);
    if (c == 0) break;
    tag += ShiftUnit(c);
  }
  if (tag != kFileTag) return false;
  const std::int32_t length = GetInt(bytes, 22);
  // Capping length keeps textBytes and the reservation below within kMaxFileBytes.
  if (length < 0 || length > kMaxTextLength) return false;
  // Every announced byte must be there before any of it is used.
  const std::size_t textBytes = 2 * static_cast<std::size_t>(length) + 2;
  // The size was already checked against kHeaderBytes, so this subtraction cannot wrap.
  if (bytes.size() - kHeaderBytes < textBytes) return false;

  std::u16string text;
  text.reserve(static_cast<std::size_t>(length));
  for (std::int32_t i = 0; i < length; ++i) {
    const char16_t c = GetUnit(bytes, kHeaderBytes + 2 * static_cast<std::size_t>(i));
    if (c == 0) break;  // the text ends at its first zero
    text += c;
  }

  // Filled separately and copied to out only on success, so out is unchanged on every false
  // return.
  ImportedScheme scheme;
  std::u16string_view rest = text;
  // Splits on line feeds; the last line needs none, and an empty line reaches ReadLine, which
  // skips it.
  while (!rest.empty()) {
    const std::size_t end = rest.find(u'\n');
    ReadLine(rest.substr(0, end), scheme);
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  out = scheme;
  return true;
}

std::u16string SuggestedExportName(std::u16string_view localTimeText) {
  std::u16string name(localTimeText);
  MakeFileNameSafe(name);
  name += u"_";
  name += kFileTag;
  name += u" Colors.set";
  return name;
}

Scheme Sanitized(const std::int32_t (&stored)[kSlots]) {
  Scheme scheme = DefaultScheme();
  for (int i = 0; i < kSlots; ++i) {
    const std::int32_t value = stored[i];
    // Only 0 to 0xFFFFFF count as colours; e.g. -1 in slot 2 falls back to the default white,
    // while -1 in the last slot stays transparent.
    const bool colour = value >= 0 && value <= 0xFFFFFF;
    if (colour || (i == kSlots - 1 && value == kTransparent)) scheme[i] = value;
  }
  return scheme;
}

}  // namespace colours
