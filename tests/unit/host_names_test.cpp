// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/Names.h"

namespace {

struct NameCase {
  const char* label;
  std::string host;
  std::u16string internal;
};

class HostNameMapping : public testing::TestWithParam<NameCase> {};

TEST_P(HostNameMapping, MapsBothWays) {
  const NameCase& c = GetParam();
  EXPECT_EQ(host::NameToInternal(c.host), c.internal);
  EXPECT_EQ(host::NameToHost(c.internal), c.host);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostNameMapping,
    testing::Values(
        NameCase{"ascii", "plain name.txt", u"plain name.txt"},
        NameCase{"utf8", "caf\xC3\xA9 \xE6\x97\xA5", u"caf\u00E9 \u65E5"},
        NameCase{"supplementary", "\xF0\x9F\x98\x80.png", u"\U0001F600.png"},
        NameCase{"syntax chars", "a\\b:c*d?e\"f<g>h|i", u"a\uF05Cb\uF03Ac\uF02Ad\uF03Fe\uF022f\uF03Cg\uF03Eh\uF07Ci"},
        NameCase{"invalid bytes", "x\xFF\xFEy", u"x\xDCFF\xDCFEy"},
        NameCase{"lone continuation", "\x80", u"\xDC80"},
        NameCase{"truncated sequence", "a\xE3\x81", u"a\xDCE3\xDC81"},
        NameCase{"truncated before ascii", "\xE3\x81" "b", u"\xDCE3\xDC81" "b"},
        NameCase{"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
        NameCase{"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        NameCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        // A host name that spells the private-use stand-in for "\" must not come
        // back as a real backslash.
        NameCase{"spelled stand-in", "\xEF\x81\x9C", u"\xDCEF\xDC81\xDC9C"},
        NameCase{"other private use kept", "\xEF\x80\x80", u"\uF000"},
        NameCase{"pair then bad byte", "\xF0\x90\x82\x80\x80", u"\U00010080\xDC80"}),
    [](const testing::TestParamInfo<NameCase>& info) {
      std::string n = info.param.label;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Every byte string (without NUL and "/", which no name holds) must survive
// the round trip exactly; a fixed seed keeps the run repeatable.
TEST(HostNames, RandomByteNamesRoundTripExactly) {
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int> length(1, 12);
  // Bias towards bytes that build (and break) multi-byte sequences.
  const unsigned char interesting[] = {0x5C, 0x3A, 0x2A, 0x3F, 0x80, 0x81, 0x9C, 0xA0, 0xBF, 0xC0, 0xC2,
                                       0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 'a', '.'};
  std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(sizeof interesting) - 1);
  std::uniform_int_distribution<int> anyByte(1, 255);
  for (int i = 0; i < 50000; ++i) {
    std::string name;
    for (int n = length(rng); n > 0; --n) {
      const int k = pick(rng);
      int b = k < static_cast<int>(sizeof interesting) ? interesting[k] : anyByte(rng);
      if (b == '/') b = 'x';
      name.push_back(static_cast<char>(b));
    }
    const std::u16string internal = host::NameToInternal(name);
    ASSERT_EQ(host::NameToHost(internal), name) << "case " << i;
    // The internal form never holds a syntax character itself.
    ASSERT_EQ(internal.find_first_of(u"\\:*?\"<>|"), std::u16string::npos) << "case " << i;
  }
}

TEST(HostNames, InternalTextWithoutHostOriginStillConverts) {
  // Lone surrogates outside the escape range cannot come from a host name;
  // they are written as U+FFFD rather than as invalid UTF-8.
  EXPECT_EQ(host::NameToHost(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(host::NameToHost(u"\xDC10"), "\xEF\xBF\xBD");
  // A typed backslash stays a backslash byte.
  EXPECT_EQ(host::NameToHost(u"a\\b"), "a\\b");
}

TEST(HostNames, AppendFormsExtendTheBuffer) {
  std::u16string internal = u"dir\\";
  host::AppendNameToInternal("x:y", internal);
  EXPECT_EQ(internal, u"dir\\x\uF03Ay");
  std::string bytes = "/dir/";
  host::AppendNameToHost(u"x\uF03Ay", bytes);
  EXPECT_EQ(bytes, "/dir/x:y");
}

TEST(HostNames, DisplayNameShowsWhatTheHostShows) {
  const struct {
    std::u16string internal, shown;
  } cases[] = {
      {u"a\uF03Ab\uF05Cc", u"a:b\\c"},
      {u"x\xDCFFy", u"x\uFFFDy"},
      {u"\U0001F600", u"\U0001F600"},
      {u"\uF000", u"\uF000"},
      {u"\xD800", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::DisplayName(c.internal), c.shown);
}

// Control characters of every kind are shown as something one sees, and
// nothing else is touched.
TEST(HostNames, VisibleNameShowsEveryControlCharacter) {
  const struct {
    std::u16string internal, shown;
  } cases[] = {
      {u"a\tb\n", u"a\u2409b\u240A"},
      {u"del\x7F", u"del\u2421"},
      {u"c1\u0085\u009B", u"c1<U+0085><U+009B>"},
      {u"bidi\u202Egnp.exe", u"bidi<U+202E>gnp.exe"},
      {u"\u200E\u200F\u202A\u202D\u2066\u2069", u"<U+200E><U+200F><U+202A><U+202D><U+2066><U+2069>"},
      {u"\u00A0\u200D\u2070\u2065 ok\uF03A", u"\u00A0\u200D\u2070\u2065 ok:"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::VisibleName(c.internal), c.shown);
  for (char16_t c = 0; c < 0x3000; ++c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
                         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    EXPECT_EQ(host::IsControlChar(c), control) << std::hex << static_cast<int>(c);
  }
}

TEST(HostNames, TextConversionReplacesBadInput) {
  EXPECT_EQ(host::Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  // One replacement for a cut-off sequence, not one per byte.
  EXPECT_EQ(host::Utf8ToUtf16("a\xE3\x81" "b"), u"a\uFFFDb");
  EXPECT_EQ(host::Utf8ToUtf16("\xE6\x97\xA5"), u"\u65E5");
  EXPECT_EQ(host::Utf16ToUtf8(u"\u65E5\U0001F600"), "\xE6\x97\xA5\xF0\x9F\x98\x80");
  EXPECT_EQ(host::Utf16ToUtf8(u"\xDC80"), "\xEF\xBF\xBD");
}

}  // namespace
