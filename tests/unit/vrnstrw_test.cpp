// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Message.h"
#include "foundation/VrnStrW.h"
#include "foundation/VrnStringsW.h"
#include "support/MessageRecorder.h"

namespace {

using testenv::MessageRecorder;

// Both terminators (or, with the spare slot used, the one) are in place.
void ExpectTerminated(const VrnStrW& s) {
  ASSERT_NE(s.Text(), nullptr);
  EXPECT_EQ(s.Text()[s.Length()], u'\0');
  if (!s.SpareSlotUsed()) {
    EXPECT_EQ(s.Text()[s.Length() + 1], u'\0');
  }
}

// A default string still points at a two-unit zero buffer, so Text() needs no null check; position
// -1 and a null owning segment mark a string that belongs to no list.
TEST(VrnStrW, EmptyStringHasTwoZeroBuffer) {
  VrnStrW s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.Length(), 0);
  ASSERT_NE(s.Text(), nullptr);
  EXPECT_EQ(s.Text()[0], 0);
  EXPECT_EQ(s.Text()[1], 0);
  EXPECT_EQ(s.data, 0u);
  EXPECT_EQ(s.PositionInSegment(), -1);
  EXPECT_EQ(s.OwningSegment(), nullptr);

  // A null pointer is accepted as input and gives the same empty, doubly terminated state.
  VrnStrW fromNull(static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(fromNull.IsEmpty());
  ExpectTerminated(fromNull);
}

TEST(VrnStrW, ConstructionMeasuresOrTakesLength) {
  VrnStrW measured(u"hello");
  EXPECT_EQ(measured.ToU16(), u"hello");
  // The three-argument form copies only the given count (3 of the 5 units of "hello") and stores
  // the last argument in the public data word.
  VrnStrW cut(u"hello", 3, 42);
  EXPECT_EQ(cut.ToU16(), u"hel");
  EXPECT_EQ(cut.data, 42u);
  ExpectTerminated(cut);
  // A string_view carries its own length, so the embedded zero is kept and Length() counts all 3
  // units.
  VrnStrW view(std::u16string_view(u"a\0b", 3));
  EXPECT_EQ(view.Length(), 3);
  EXPECT_EQ(view.Text()[2], u'b');
}

TEST(VrnStrW, CopyKeepsTextAndCodePageButNotDataOrLinks) {
  VrnStringsW list;
  VrnStrW* inList = list.AddText(u"first");
  VrnStrW& a = *list.AddText(u"name", 7);
  a.SetCodePage(20127);
  // AddText places items in order, so the second item sits at position 1 of its segment.
  ASSERT_EQ(a.PositionInSegment(), 1);
  // Copy construction duplicates text and code page into a new buffer, but starts with data 0 and
  // no list links.
  VrnStrW b(a);
  EXPECT_EQ(b.ToU16(), u"name");
  EXPECT_EQ(b.CodePage(), 20127u);
  EXPECT_EQ(b.data, 0u);
  EXPECT_EQ(b.PositionInSegment(), -1);
  EXPECT_EQ(b.OwningSegment(), nullptr);
  EXPECT_NE(b.Text(), a.Text());

  VrnStrW c(u"x", 0, 9);
  c = a;
  EXPECT_EQ(c.ToU16(), u"name");
  EXPECT_EQ(c.data, 9u);  // the target's own data word stays
  // An item in a list assigned new text stays in its place.
  *inList = c;
  // Assignment leaves position and owning segment untouched, so the list still finds the new text
  // at index 0.
  EXPECT_EQ(inList->PositionInSegment(), 0);
  EXPECT_EQ(list.TextAt(0), u"name");
}

TEST(VrnStrW, MoveTakesBufferAndLeavesSourceReadable) {
  // Moving hands over the buffer pointer itself along with the data word. The source becomes an
  // empty string that can be assigned again.
  VrnStrW a(u"moved", 0, 5);
  const char16_t* buffer = a.Text();
  VrnStrW b(std::move(a));
  EXPECT_EQ(b.Text(), buffer);
  EXPECT_EQ(b.data, 5u);
  EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from string must stay usable
  a.Assign(u"again");
  EXPECT_EQ(a.ToU16(), u"again");
}

// The buffer rule: which assignments keep the buffer.
TEST(VrnStrW, AssignFollowsBufferRule) {
  // from and to are the old and new text lengths; keeps says whether Assign should reuse the old
  // buffer.
  struct Case {
    int from;
    int to;
    bool keeps;
  };
  // Read together, the cases give this rule: a shorter or equal text keeps the buffer when its
  // length is at most 1024, or when old length divided by new length is below 5. For example, 6100
  // / 1200 = 5 with 1200 above 1024, so that case reallocates.
  const Case cases[] = {
      {5000, 1100, true},   // 5000 / 1100 = 4
      {6000, 1000, true},   // not above 1024
      {6100, 1200, false},  // 6100 / 1200 = 5
      {10, 10, true},       // same length
      {10, 11, false},      // longer
      {10, 0, true},        // empty text keeps a short buffer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    // Each case builds a fresh string of c.from units, so the pointer compared afterwards belongs
    // to this case alone.
    VrnStrW s(std::u16string(c.from, u'a'));
    const char16_t* before = s.Text();
    const std::u16string next(c.to, u'b');
    s.Assign(next.c_str(), c.to);
    EXPECT_EQ(s.Text() == before, c.keeps);
    EXPECT_EQ(s.ToU16(), next);
    ExpectTerminated(s);
  }
}

TEST(VrnStrW, AssignWithSpareSlotUsedDoesNotOverrunBuffer) {
  VrnStrW s(u"abc");
  s.AppendChar(u'd');  // buffer holds 5 units, length 4
  const char16_t* before = s.Text();
  s.Assign(u"wxyz");   // same length, but no room for two zeros: must reallocate
  // AppendChar used the spare slot, so the buffer holds four units and a single zero. Reusing it
  // for four new units would leave no room for the second zero.
  EXPECT_NE(s.Text(), before);
  EXPECT_EQ(s.ToU16(), u"wxyz");
  ExpectTerminated(s);
  EXPECT_FALSE(s.SpareSlotUsed());
}

TEST(VrnStrW, AssignFromOwnTextWorks) {
  VrnStrW s(u"abcdef");
  // These calls pass a pointer into the string's own buffer, so each assign form has to read its
  // source before it releases or overwrites that buffer.
  s.Assign(s.Text() + 2);
  EXPECT_EQ(s.ToU16(), u"cdef");
  s.AssignText(s.Text());
  EXPECT_EQ(s.ToU16(), u"cdef");
  s.AssignString(s);
  EXPECT_EQ(s.ToU16(), u"cdef");
}

TEST(VrnStrW, AssignTextAndStringAllocateExactly) {
  VrnStrW s(std::u16string(100, u'x'));
  const char16_t* before = s.Text();
  // AssignText allocates to the exact size, unlike Assign. So even a 5-unit text replacing 100
  // units gets a new buffer.
  s.AssignText(u"short");
  EXPECT_NE(s.Text(), before);
  EXPECT_EQ(s.ToU16(), u"short");
  ExpectTerminated(s);
  VrnStrW other(u"other");
  other.SetCodePage(65001);
  // AssignString also takes over the source's code page.
  s.AssignString(other);
  EXPECT_EQ(s.ToU16(), u"other");
  EXPECT_EQ(s.CodePage(), 65001u);
}

TEST(VrnStrW, AssignMultiByteConvertsAndRemembersCodePage) {
  VrnStrW s;
  // The code page passed in is recorded on the string and reused later when 0 is given.
  s.AssignMultiByte("gr\xC3\xBC\xC3\x9F", 65001);
  EXPECT_EQ(s.ToU16(), u"grüß");
  EXPECT_EQ(s.CodePage(), 65001u);
  s.AssignMultiByte("abcdef", 0, 3);  // 0: the string's own code page
  EXPECT_EQ(s.ToU16(), u"abc");
  EXPECT_EQ(s.CodePage(), 65001u);
  s.AssignMultiByte("a\xFF", 20127);
  // A byte the code page cannot map becomes U+FFFD; the rest of the string still converts.
  EXPECT_EQ(s.ToU16(), u"a\uFFFD");
  s.AssignMultiByte("", 65001);
  EXPECT_TRUE(s.IsEmpty());
  s.AssignMultiByte("text", 99999);  // a code page nobody knows: empty
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.Length(), 0);

  // The char-pointer constructor converts through the same path, with the last argument as the
  // code page.
  VrnStrW narrow("caf\xC3\xA9", 0, 65001);
  EXPECT_EQ(narrow.ToU16(), u"café");
}

TEST(VrnStrW, NarrowCodePagesConvert) {
  struct Case {
    std::uint32_t codePage;
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {1252, "\x80 caf\xE9", u"\u20AC café"},
      {437, "\x82t\xE9", u"\u00E9t\u0398"},
      {932, "\x5C\x82\xA0", u"\\\u3042"},  // 0x5C stays a backslash
      {65001, "\xE2\x82\xAC", u"\u20AC"},
  };
  for (const Case& c : cases) {
    VrnStrW s;
    // Each case passes an explicit byte length, so conversion does not rely on a terminating zero.
    s.AssignMultiByte(c.bytes.c_str(), c.codePage, static_cast<std::int64_t>(c.bytes.size()));
    EXPECT_EQ(s.ToU16(), c.expected) << c.codePage;
  }
}

TEST(VrnStrW, AssignNumber) {
  const std::pair<std::int32_t, std::u16string> cases[] = {
      {0, u"0"}, {-1, u"-1"}, {2147483647, u"2147483647"}, {-2147483647 - 1, u"-2147483648"}};
  for (const auto& [value, text] : cases) {
    VrnStrW s(u"previous");
    s.AssignNumber(value);
    EXPECT_EQ(s.ToU16(), text);
    ExpectTerminated(s);
  }
  VrnStrW longer(std::u16string(20, u'x'));
  const char16_t* before = longer.Text();
  // Two digits fit in the existing 20-unit buffer, so AssignNumber keeps the pointer.
  longer.AssignNumber(12);
  EXPECT_EQ(longer.Text(), before);
  EXPECT_EQ(longer.ToU16(), u"12");
}

TEST(VrnStrW, AppendReallocatesExactly) {
  VrnStrW s(u"abc");
  // Appending an empty text leaves the string as it was.
  s.AppendText(u"");
  EXPECT_EQ(s.ToU16(), u"abc");
  s.AppendText(u"de");
  s.Append(VrnStrW(u"f"));
  s.AppendText(std::u16string_view(u"gh"));
  EXPECT_EQ(s.ToU16(), u"abcdefgh");
  ExpectTerminated(s);
  // Appending the string to itself reads the source before the old buffer is given up, which
  // doubles "abcdefgh".
  s.Append(s);
  EXPECT_EQ(s.ToU16(), u"abcdefghabcdefgh");
}

TEST(VrnStrW, AppendCharUsesSpareSlotOnce) {
  VrnStrW s;
  s.Assign(u"ab");
  const char16_t* before = s.Text();
  // The first AppendChar writes into the unit that held the second zero, so no allocation happens;
  // index 3 is now the only zero.
  s.AppendChar(u'c');
  EXPECT_EQ(s.Text(), before);
  EXPECT_TRUE(s.SpareSlotUsed());
  EXPECT_EQ(s.ToU16(), u"abc");
  EXPECT_EQ(s.Text()[3], 0);
  // With the slot used up, the next character forces a new buffer that again ends in two zeros.
  s.AppendChar(u'd');
  EXPECT_NE(s.Text(), before);
  EXPECT_FALSE(s.SpareSlotUsed());
  EXPECT_EQ(s.ToU16(), u"abcd");
  ExpectTerminated(s);
}

TEST(VrnStrW, AppendSeparator) {
  struct Case {
    std::u16string text;
    char16_t ch;
    std::u16string expected;
  };
  // With ch 0, the separator is the last backslash or slash in the text, or a backslash if there
  // is none. A text already ending in the chosen separator is left as is, and an empty text stays
  // empty. An explicit ch is compared only with itself, so "dir/" still gets a backslash.
  const Case cases[] = {
      {u"C:\\dir", 0, u"C:\\dir\\"},
      {u"C:/dir", 0, u"C:/dir/"},
      {u"C:\\dir\\", 0, u"C:\\dir\\"},
      {u"C:\\a/b", 0, u"C:\\a/b/"},  // the last separator used wins
      {u"name", 0, u"name\\"},
      {u"", 0, u""},
      {u"", u';', u""},
      {u"a;b", u';', u"a;b;"},
      {u"a;b;", u';', u"a;b;"},
      {u"dir/", u'\\', u"dir/\\"},
  };
  for (const Case& c : cases) {
    VrnStrW s(c.text);
    s.AppendSeparator(c.ch);
    EXPECT_EQ(s.ToU16(), c.expected) << "from " << ToUtf8(c.text);
  }
  // Twice in a row: the second goes through reallocation, same rule.
  VrnStrW twice(u"a");
  twice.AppendChar(u'b');
  twice.AppendSeparator();
  EXPECT_EQ(twice.ToU16(), u"ab\\");
  // The text now ends in a backslash, so the second call adds nothing.
  twice.AppendSeparator();
  EXPECT_EQ(twice.ToU16(), u"ab\\");
}

TEST(VrnStrW, SetLength) {
  VrnStrW s(u"abcdef");
  // Shrinking only moves the terminating zero.
  s.SetLength(3);
  EXPECT_EQ(s.ToU16(), u"abc");
  ExpectTerminated(s);
  // Growing yields zeroed units plus both terminators, so IsEmpty sees a zero at index 0 while
  // Length() is 10. Buffer() lets the caller fill those units in place.
  s.SetLength(10);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.Length(), 10);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.Text()[i], 0);
  for (int i = 0; i < 10; ++i) s.Buffer()[i] = static_cast<char16_t>(u'0' + i);
  EXPECT_EQ(s.ToU16(), u"0123456789");
}

TEST(VrnStrW, PathEdits) {
  VrnStrW s(u"C:\\dir\\");
  // The return value tells whether a backslash was removed, so a second call reports false.
  EXPECT_TRUE(s.StripTrailingBackslash());
  EXPECT_EQ(s.ToU16(), u"C:\\dir");
  EXPECT_FALSE(s.StripTrailingBackslash());
  ExpectTerminated(s);

  VrnStrW p(u"C:\\a/b\\c");
  // Slash and backslash both count; the cut falls at whichever comes last, and the separator
  // itself goes.
  EXPECT_TRUE(p.CutAtLastSeparator());
  EXPECT_EQ(p.ToU16(), u"C:\\a/b");
  EXPECT_TRUE(p.CutAtLastSeparator());
  EXPECT_EQ(p.ToU16(), u"C:\\a");
  ExpectTerminated(p);
  VrnStrW bare(u"name");
  EXPECT_FALSE(bare.CutAtLastSeparator());
  EXPECT_EQ(bare.ToU16(), u"name");

  // DropLeadingPair removes the first two units; any text shorter than that becomes empty.
  const std::pair<std::u16string, std::u16string> drops[] = {
      {u"\\\\server", u"server"}, {u"ab", u""}, {u"a", u""}, {u"", u""}};
  for (const auto& [from, to] : drops) {
    VrnStrW d(from);
    d.DropLeadingPair();
    EXPECT_EQ(d.ToU16(), to);
    ExpectTerminated(d);
  }

  VrnStrW f(u"C:\\x\\y");
  // Each backslash is replaced in place.
  f.ToForwardSlashes();
  EXPECT_EQ(f.ToU16(), u"C:/x/y");
}

TEST(VrnStrW, SwapBuffer) {
  VrnStrW s(u"old");
  char16_t* mine = new char16_t[4]{u'n', u'e', u'w', 0};
  // Length 0 makes the string measure the array. The caller gets the old buffer back in mine and
  // frees it with delete[].
  s.SwapBuffer(mine, 0, false);
  EXPECT_EQ(s.ToU16(), u"new");
  EXPECT_TRUE(s.SpareSlotUsed());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(std::u16string(mine), u"old");
  delete[] mine;
  // With the spare slot marked used, an appended character must reallocate.
  s.AppendChar(u'!');
  EXPECT_EQ(s.ToU16(), u"new!");
  ExpectTerminated(s);

  char16_t* other = new char16_t[3]{u'x', u'y', 0};
  // With true, the caller's pointer comes back null, and length 1 keeps only "x" of the array.
  s.SwapBuffer(other, 1, true);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(s.ToU16(), u"x");
}

TEST(VrnStrW, DuplicateAndCopyTo) {
  VrnStrW s(u"hello");
  // Duplicate returns a new[] copy owned by the caller, hence the array unique_ptr; an empty
  // string gives null.
  std::unique_ptr<char16_t[]> dup(s.Duplicate());
  ASSERT_TRUE(dup);
  EXPECT_EQ(std::u16string(dup.get()), u"hello");
  EXPECT_EQ(VrnStrW().Duplicate(), nullptr);

  char16_t out[8] = {u'z', u'z', u'z', u'z', u'z', u'z', u'z', u'z'};
  // CopyTo writes at most the given count of units plus a zero, so "hel" for 3. An empty source
  // reports false.
  EXPECT_TRUE(s.CopyTo(out, 3));
  EXPECT_EQ(std::u16string(out), u"hel");
  EXPECT_TRUE(s.CopyTo(out, 7));
  EXPECT_EQ(std::u16string(out), u"hello");
  EXPECT_FALSE(VrnStrW().CopyTo(out, 7));
}

TEST(VrnStrW, ConcatPieces) {
  VrnStrW s(u"old");
  // After the count come pointer/length pairs, with length 0 meaning measure. Count 4 gives two
  // pieces: the first measured, the second cut to 4 units. The old text is replaced, not extended.
  EXPECT_TRUE(s.Concat(4, u"Reached the root [", 0, u"C:\\x]", 4));
  EXPECT_EQ(s.ToU16(), u"Reached the root [C:\\x");
  EXPECT_TRUE(s.Concat(2, s.Text(), 7));  // a piece may be the string's own text
  EXPECT_EQ(s.ToU16(), u"Reached");
  // A null piece contributes nothing.
  EXPECT_TRUE(s.Concat(4, nullptr, 0, u"b", std::int64_t{0}));
  EXPECT_EQ(s.ToU16(), u"b");
  const int bad[] = {0, 1, 3, 34};
  // Zero, odd counts and 34 are all rejected, and the text is left unchanged.
  for (int count : bad) {
    EXPECT_FALSE(s.Concat(count, u"a", 0, u"b", 0)) << count;
    EXPECT_EQ(s.ToU16(), u"b");
  }
  EXPECT_FALSE(s.Concat(6, u"a", 0, u"b", 0));  // more pieces counted than given
  EXPECT_EQ(s.ToU16(), u"b");
}

TEST(VrnStrW, ComposeKinds) {
  VrnStrW a(u"ab"), b(u"cd");
  VrnStrW s;
  // The first argument selects what the pieces are. 'W' takes VrnStrW pointers; 'w' takes
  // length/pointer pairs, length first, so 1 cuts "zzz" to "z".
  EXPECT_TRUE(s.Compose('W', 2, &a, &b));
  EXPECT_EQ(s.ToU16(), u"abcd");
  EXPECT_TRUE(s.Compose('w', 4, 0, u"xy", 1, u"zzz"));
  EXPECT_EQ(s.ToU16(), u"xyz");
  // An odd count cannot form 'w' pairs and is refused without touching the text.
  EXPECT_FALSE(s.Compose('w', 3, 0, u"xy", 1));
  EXPECT_EQ(s.ToU16(), u"xyz");
  s.SetCodePage(65001);
  // 's' pieces are narrow bytes converted with the code page just set; length 1 keeps only the
  // space of " !".
  EXPECT_TRUE(s.Compose('s', 4, 0, "na\xC3\xAFve", 1, " !"));
  EXPECT_EQ(s.ToU16(), u"naïve ");
  // 'c' takes narrow chars converted together as one byte run, 'd' takes UTF-16 units directly,
  // and an unknown kind returns false.
  EXPECT_TRUE(s.Compose('c', 3, 'a', '\xC3', '\xA9'));
  EXPECT_EQ(s.ToU16(), u"aé");
  EXPECT_TRUE(s.Compose('d', 2, u'\u00E9', u'x'));
  EXPECT_EQ(s.ToU16(), u"éx");
  EXPECT_FALSE(s.Compose('q', 1, u'x'));
  EXPECT_FALSE(s.Compose('d', 2, u'x'));  // fewer arguments than counted
  EXPECT_EQ(s.ToU16(), u"éx");
}

TEST(VrnStrW, FormatStringProducesText) {
  struct Case {
    const char16_t* format;
    std::u16string expected;
  };
  VrnStrW s;
  const Case cases[] = {
      {u"%d%%", u"5%"},
      {u"%Q5d", u"Q5d"},
      {u"100%", u"100"},
      {u"%%d", u"%d"},
  };
  // After the format comes the argument count, which must equal the number of specifiers that
  // consume an argument. The first case has one; the rest have none.
  s.FormatString(cases[0].format, 1, 5);
  EXPECT_EQ(s.ToU16(), cases[0].expected);
  for (int k = 1; k < 4; ++k) {
    // An unknown conversion drops only the '%', a trailing '%' vanishes, and "%%" yields one '%'.
    s.FormatString(cases[k].format, 0);
    EXPECT_EQ(s.ToU16(), cases[k].expected) << ToUtf8(cases[k].format);
  }

  // A null text argument prints as "(NULL)".
  s.FormatString(u"%s", 1, static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(s.ToU16(), u"(NULL)");
  s.FormatString(u"Reached the root [%s].", 1, u"C:\\");
  EXPECT_EQ(s.ToU16(), u"Reached the root [C:\\].");
  s.FormatString(u"[%10s]", 1, u"ab");  // width ignored for text
  EXPECT_EQ(s.ToU16(), u"[ab]");
  s.FormatString(u"%u.%u", 2, 3u, 14u);
  EXPECT_EQ(s.ToU16(), u"3.14");
  // 'l' is accepted and does not change the argument size.
  s.FormatString(u"Last Error Code : %ld", 1, 2);
  EXPECT_EQ(s.ToU16(), u"Last Error Code : 2");
  s.FormatString(u"%05d|%-4d|%x|%X|%o", 5, 42, 7, 255, 255, 8);
  EXPECT_EQ(s.ToU16(), u"00042|7   |ff|FF|10");
  // 'L' reads 64-bit arguments; without it only the low 32 bits are used.
  s.FormatString(u"%Ld %Lu", 2, std::int64_t{-5000000000}, std::uint64_t{10000000000});
  EXPECT_EQ(s.ToU16(), u"-5000000000 10000000000");
  s.FormatString(u"%d", 1, std::int64_t{4294967297});  // without L only 32 bits count
  EXPECT_EQ(s.ToU16(), u"1");
  // 'h' cuts to 16 bits: 65537 leaves 1.
  s.FormatString(u"%hd", 1, 65537);
  EXPECT_EQ(s.ToU16(), u"1");
  s.FormatString(u"%.2f %e", 2, 3.14159, 1.5);
  EXPECT_EQ(s.ToU16(), u"3.14 1.500000e+00");
  // %c takes a UTF-16 unit and ignores width; %hc takes a narrow char.
  s.FormatString(u"%c%5c%hc", 3, u'\u00E9', u'x', 'y');
  EXPECT_EQ(s.ToU16(), u"\u00E9xy");
  s.FormatString(u"%*d", 1, 7);  // one argument per specifier: '*' takes none
  EXPECT_EQ(s.ToU16(), u"7");
}

TEST(VrnStrW, FormatStringNumberIsAtMost33Characters) {
  VrnStrW s;
  // Width 50 would give 49 spaces and the digit, but the field is capped at 33 units, so only
  // spaces remain.
  s.FormatString(u"%50d", 1, 1);
  EXPECT_EQ(s.Length(), 33);
  EXPECT_EQ(s.ToU16(), std::u16string(33, u' '));
}

TEST(VrnStrW, FormatStringMismatchShowsMessageAndKeepsText) {
  MessageRecorder rec;
  VrnStrW s(u"keep");
  // Two specifiers against a count of 1 shows one exclamation message and keeps the old text.
  s.FormatString(u"%d %s", 1, 5);
  ASSERT_EQ(rec.shown.size(), 1u);
  EXPECT_EQ(rec.shown[0].text, u"Error!\n\nThe number of format specifiers and that of the arguments do not match!");
  EXPECT_EQ(rec.shown[0].caption, u"VrnStrW::FormatString");
  EXPECT_TRUE(rec.shown[0].style & msg::kIconExclamation);
  EXPECT_EQ(s.ToU16(), u"keep");

  // A mismatch in the other direction is handled the same way.
  s.FormatString(u"%d", 2, 1);  // counts more arguments than it passes
  EXPECT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(s.ToU16(), u"keep");

  // An empty or null format returns without a message and keeps the text.
  s.FormatString(u"", 0);
  s.FormatString(nullptr, 0);
  EXPECT_EQ(s.ToU16(), u"keep");
  EXPECT_EQ(rec.shown.size(), 2u);
}

}  // namespace
