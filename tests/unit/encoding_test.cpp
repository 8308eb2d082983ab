// SPDX-License-Identifier: GPL-3.0-or-later
// Guessing a text file's encoding from its first bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/EncodingDetect.h"
#include "foundation/Message.h"

namespace {

// Detect passes the string's own size, so zero bytes written with the s suffix count as data.
std::int32_t Detect(const std::string& bytes) {
  return DetectEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::int64_t>(bytes.size()));
}

// Several inputs test precedence between rules. "{\rtf" without a following character falls
// through to plain ASCII. A single zero byte next to a letter is enough for UTF-16 without a mark,
// and its position decides the byte order.
TEST(Encoding, DetectsByTheFirstRuleThatApplies) {
  struct Case {
    const char* label;
    std::string bytes;
    std::int32_t code;
  };
  using namespace std::string_literals;
  const std::vector<Case> cases = {
      {"empty", "", enc::kUnknown},
      {"one byte", "A", enc::kAnsiUnknown},
      {"RTF with more text", "{\\rtf1\\ansi", enc::kRtf},
      {"RTF opening alone is plain ASCII", "{\\rtf", enc::kAscii},
      {"UTF-16 LE mark", "\xFF\xFE" "A\0"s, enc::kUtf16LeBom},
      {"UTF-16 BE mark", "\xFE\xFF" "\0A"s, enc::kUtf16BeBom},
      {"UTF-8 mark", "\xEF\xBB\xBFhello", enc::kUtf8Bom},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", enc::kUtf8Bom},
      {"UTF-7 signature", "+/v8-hello", enc::kUtf7Signature},
      {"UTF-7 signature with +", "+/v+", enc::kUtf7Signature},
      {"not a UTF-7 signature", "+/vA-hello", enc::kAscii},
      {"plain ASCII", "Hello, world.\r\n", enc::kAscii},
      {"A then zero", "A\0"s, enc::kUtf16Le},
      {"zero then A", "\0A"s, enc::kUtf16Be},
      {"UTF-16 LE text", "H\0i\0!\0"s, enc::kUtf16Le},
      {"Latin-1 letters between ASCII", "caf\xE9 cr\xE8me br\xFBl\xE9" "e", enc::kAnsiUnknown},
      // The 8-bit byte is the very last one: still not 7-bit text.
      {"Latin-1 letter at the end", "caf\xE9", enc::kAnsiUnknown},
      // A lead and trail byte of the Korean code page; UTF-8 two-byte forms
      // such as this one are taken for it.
      {"C3 A9", "\xC3\xA9", enc::kKorean},
      {"Korean text", "\xC7\xD1\xB1\xDB", enc::kKorean},
      {"euro sign in UTF-8", "\xE2\x82\xAC", enc::kUtf8},
      {"E0 form", "x\xE0\xA0\x80y", enc::kUtf8},
      {"E0 with a low second byte", "x\xE0\x80\x80yyyy", enc::kAnsiUnknown},
      {"four-byte form", "ok \xF0\x9F\x98\x80 ok", enc::kUtf8},
      {"F4 form", "ok \xF4\x8F\x80\x80 ok", enc::kUtf8},
      // Its last bytes BF BF also form a Korean pair, which is tested first.
      {"F4 form with a Korean pair", "ok \xF4\x8F\xBF\xBF ok", enc::kKorean},
      {"F4 beyond the code space", "ok \xF4\x90\x80\x80 ok", enc::kAnsiUnknown},
      {"four-byte form cut off", "abc\xF0\x9F\x98", enc::kAnsiUnknown},
      {"two-byte forms alone decide nothing", "a\xC2\x80" "b\xD0\x80", enc::kAnsiUnknown},
  };
  // SCOPED_TRACE attaches the label to any failure inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Detect(c.bytes), c.code);
  }
}

// With a count of 2, the euro sign is a cut-off form and gives kAnsiUnknown. A zero count, or a
// null pointer with any count, gives kUnknown.
TEST(Encoding, ReadsOnlyTheBytesGiven) {
  // The same buffer, shorter counts: the detector must not look past them.
  const std::string euro = "\xE2\x82\xAC";
  const auto* b = reinterpret_cast<const unsigned char*>(euro.data());
  EXPECT_EQ(DetectEncoding(b, 3), enc::kUtf8);
  EXPECT_EQ(DetectEncoding(b, 2), enc::kAnsiUnknown);
  EXPECT_EQ(DetectEncoding(b, 0), enc::kUnknown);
  EXPECT_EQ(DetectEncoding(nullptr, 10), enc::kUnknown);
  const std::string rtf = "{\\rtf1";
  // Five bytes leave out the "1", matching the case of the RTF opening alone.
  EXPECT_EQ(DetectEncoding(reinterpret_cast<const unsigned char*>(rtf.data()), 5), enc::kAscii);
}

// Codes 65004, 1252 and -1 have no name and give an empty string, while 932 and 949 use the "ANSI
// [n]" form.
TEST(Encoding, NamesOfTheCodes) {
  struct Case {
    std::int32_t code;
    const char* name;
  };
  const std::vector<Case> cases = {
      {0, "Unknown Encoding"},      {1, "ANSI [Unknown]"},     {2, "RTF"},
      {437, "ASCII (ANSI 437)"},    {932, "ANSI [932]"},       {949, "ANSI [949]"},
      {65000, "UTF-7"},             {65001, "UTF-8"},          {65002, "UTF-16 LE"},
      {65003, "UTF-16 BE"},         {65004, ""},               {65005, "UTF-8 (BOM)"},
      {65006, "UTF-16 LE (BOM)"},   {65007, "UTF-16 BE (BOM)"}, {1252, ""},
      {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(EncodingName(c.code)), c.name) << c.code;
}

// EncodingSignatureLength gives how many leading bytes a mark takes; encodings without a mark give
// 0.
TEST(Encoding, SignatureLengths) {
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf16LeBom), 2);
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf16BeBom), 2);
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf8Bom), 3);
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf7Signature), 4);
  // Arrays filled from literals include their terminating zero, so the count 7 leaves it out.
  const unsigned char closed[] = "+/v8-Hi", open[] = "+/v9AGQ";
  // When given the bytes, the UTF-7 length also covers the "-" after "+/v8", giving 5. "+/v9"
  // followed by encoded text stays at 4.
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf7Signature, closed, 7), 5);
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf7Signature, open, 7), 4);
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf8), 0);
  EXPECT_EQ(EncodingSignatureLength(enc::kUtf16Be), 0);
}

// SwapByteOrder swaps neighbouring bytes in place. An odd last byte stays where it is, and an
// empty buffer is left alone.
TEST(Encoding, SwapsCompletePairsOnly) {
  struct Case {
    std::vector<unsigned char> in, out;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}},
      {{0, 'A', 0, 'B'}, {'A', 0, 'B', 0}},
      {{7}, {7}},
      {{}, {}},
  };
  // Each case is copied because the swap writes into c.in, which the const vector would not allow.
  for (Case c : cases) {
    SwapByteOrder(c.in.data(), static_cast<std::int64_t>(c.in.size()));
    EXPECT_EQ(c.in, c.out);
  }
}

}  // namespace
