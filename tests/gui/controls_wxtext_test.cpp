// SPDX-License-Identifier: GPL-3.0-or-later
// The crossing between the program's UTF-16 text and wxString.
#include <gtest/gtest.h>

#include <string>

#include "controls/WxText.h"

namespace {

TEST(WxText, ConvertsCodePointByCodePoint) {
  const struct {
    std::u16string utf16;
    std::wstring points;  // what wxString holds (32-bit units here)
    std::u16string back;
  } cases[] = {
      {u"", L"", u""},
      {u"plain.txt", L"plain.txt", u"plain.txt"},
      {u"\u00e9t\u00e9 \u65e5\u672c", L"\u00e9t\u00e9 \u65e5\u672c", u"\u00e9t\u00e9 \u65e5\u672c"},
      {u"\U0001F600.png", L"\U0001F600.png", u"\U0001F600.png"},  // a surrogate pair is one code point
      {std::u16string(u"a\xD800" u"b"), L"a\uFFFDb", u"a\uFFFDb"},  // lone high surrogate
      {std::u16string(u"\xDC80"), L"\uFFFD", u"\uFFFD"},            // lone low surrogate (an escaped byte)
      {std::u16string(u"\xDC00\xD800"), L"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},  // reversed pair
  };
  for (const auto& c : cases) {
    wxString wx = ToWx(c.utf16);
    EXPECT_EQ(wx.ToStdWstring(), c.points);
    EXPECT_EQ(FromWx(wx), c.back);
  }
}

}  // namespace
