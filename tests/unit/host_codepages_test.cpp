// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/CodePages.h"

namespace {

// One conversion case: the bytes in codePage and the UTF-16 text they must decode to.
struct DecodeCase {
  std::uint32_t codePage;
  std::string bytes;
  std::u16string text;
};

TEST(HostCodePages, DecodesTheProgramsCodePages) {
  const DecodeCase cases[] = {
      // CP932: 0x5C is a backslash (Shift_JIS proper would give a yen sign),
      // also as the second byte of a double-byte character.
      {932, "C:\x5C\x95\x5C\x5C\x82\xA0", u"C:\\\u8868\\\u3042"},
      {932, "\xB1\xB2", u"\uFF71\uFF72"},  // half-width katakana
      {437, "\xC9\xCD\xBB\xB0\x82", u"\u2554\u2550\u2557\u2591\u00E9"},
      {949, "\xB0\xA1\xC7\xD1", u"\uAC00\uD55C"},
      {65000, "Hi Mom -+Jjo--!", u"Hi Mom -\u263A-!"},
      {65000, "+ZeVnLIqe-", u"\u65E5\u672C\u8A9E"},
      {65001, "\xE6\x97\xA5\xF0\x9F\x98\x80", u"\u65E5\U0001F600"},
      {1252, "\x80\xE9", u"\u20AC\u00E9"},
      {1200, std::string("A\0\x42\x30", 4), u"A\u3042"},
      {1201, std::string("\0A\x30\x42", 4), u"A\u3042"},
      // Bad input: a replacement where the conversion would stop, then on.
      {932, "a\xA0" "b", u"a\uFFFDb"},
      {932, "a\x85\x40" "b", u"a\uFFFD@b"},
      {932, "ab\x82", u"ab\uFFFD"},  // cut-off double-byte character
      {949, "\xFF" "x", u"\uFFFDx"},
      {65001, "a\xFF" "b\xE3\x81", u"a\uFFFDb\uFFFD"},
      {932, "", u""},
  };
  // Every case uses a supported code page, so a value is required even for malformed bytes, which
  // decode with U+FFFD in place of the bad sequence.
  for (const auto& c : cases) {
    const auto text = host::MultiByteToUtf16(c.codePage, c.bytes);
    ASSERT_TRUE(text.has_value()) << c.codePage;
    EXPECT_EQ(*text, c.text) << "code page " << c.codePage << " input " << c.bytes;
  }
}

TEST(HostCodePages, EncodesAndMarksMissingCharacters) {
  const struct {
    std::uint32_t codePage;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {932, u"C:\\\u8868\u3042", "C:\x5C\x95\x5C\x82\xA0"},
      {437, u"\u2554\u00E9", "\xC9\x82"},
      {437, u"a\u65E5b", "a?b"},
      {437, u"\U0001F600", "?"},
      {1252, u"\u20AC", "\x80"},
      {65001, u"\u00E9\xD800", "\xC3\xA9\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    // Characters the target code page lacks become "?", and a lone surrogate becomes the
    // replacement character, as the rows show.
    const auto bytes = host::Utf16ToMultiByte(c.codePage, c.text);
    ASSERT_TRUE(bytes.has_value()) << c.codePage;
    EXPECT_EQ(*bytes, c.bytes) << "code page " << c.codePage;
  }
  // UTF-7 round trip, including the shift back at the end.
  const std::u16string text = u"a\u65E5\u672Cb";
  const auto utf7 = host::Utf16ToMultiByte(65000, text);
  ASSERT_TRUE(utf7.has_value());
  // Decoding the UTF-7 bytes must restore the text exactly.
  EXPECT_EQ(host::MultiByteToUtf16(65000, *utf7), text);
}

TEST(HostCodePages, UnknownCodePagesAreRefused) {
  // An unsupported code page yields an empty optional in both directions.
  EXPECT_FALSE(host::IsCodePageSupported(12345));
  EXPECT_FALSE(host::MultiByteToUtf16(12345, "x").has_value());
  EXPECT_FALSE(host::Utf16ToMultiByte(12345, u"x").has_value());
  // Code page 0 counts as supported; it stands for the ANSI code page, checked at the end of the
  // next test.
  for (std::uint32_t cp : {437u, 932u, 949u, 1252u, 65000u, 65001u, 0u}) EXPECT_TRUE(host::IsCodePageSupported(cp)) << cp;
}

// The ANSI code page follows the locale the program would run in.
TEST(HostCodePages, AnsiCodePageFollowsTheLocale) {
  // LC_ALL and the LC_CTYPE locale are saved here and restored after the loop, because the cases
  // overwrite them for the whole process.
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved ? saved : "";
  const std::string savedLocale = std::setlocale(LC_CTYPE, nullptr);
  // With the process locale at "C", each case's LC_ALL value decides the answer: a UTF-8 name
  // gives 65001, while other names and "C" give 1252.
  std::setlocale(LC_CTYPE, "C");
  const struct {
    const char* lcAll;
    std::uint32_t codePage;
  } cases[] = {{"en_US.UTF-8", 65001}, {"de_DE.utf8", 65001}, {"en_US.ISO-8859-1", 1252}, {"C", 1252}};
  for (const auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    EXPECT_EQ(host::AnsiCodePage(), c.codePage) << c.lcAll;
  }
  // setenv and unsetenv are POSIX calls. The variable is removed again if it was not set before.
  if (saved) setenv("LC_ALL", savedValue.c_str(), 1);
  else unsetenv("LC_ALL");
  std::setlocale(LC_CTYPE, savedLocale.c_str());
  // This part is skipped where the C.UTF-8 locale cannot be set. Once it is set, the process
  // locale itself gives 65001.
  if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
    EXPECT_EQ(host::AnsiCodePage(), 65001u);
    // Code page 0 is the ANSI one.
    EXPECT_EQ(host::MultiByteToUtf16(0, "\xC3\xA9"), std::u16string(u"\u00E9"));
  }
  // Restores the saved locale for the tests that follow.
  std::setlocale(LC_CTYPE, savedLocale.c_str());
}

}  // namespace
