// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's stored state: option words, integer options and the text state file.
#include <gtest/gtest.h>

#include "foundation/FrameOptions.h"
#include "foundation/TextState.h"

namespace {

// Writes each UTF-16 code unit as its low byte and then its high byte. That is UTF-16LE with no
// byte order mark, the form the encoded state is compared against: "ab" gives 61 00 62 00.
std::string Utf16(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// std::to_string yields only ASCII digits and an optional minus sign, so widening each char to
// char16_t gives the same text.
std::u16string Utf16Number(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// Every line gets a CR LF, the last one included, so the expected text ends with a line end after
// its final "|".
std::string Lines(std::initializer_list<std::u16string_view> lines) {
  std::u16string text;
  for (auto l : lines) text.append(l).append(u"\r\n");
  return Utf16(text);
}

// The eleven groups are the directory line, then ten groups that each end with a "|" line.
TEST(TextStateFile, WritesElevenGroupsInOrderWithHistoriesOldestFirst) {
  TextState s;
  s.directory = u"C:\\home\\me";
  s.fromHistory = {u"abc", u"x"};
  s.toHistory = {u"def"};
  s.fromText = u"abc";
  s.toText = u"";
  s.extraLine = u"keep";
  s.backwardHistory = {u"C:\\new", u"C:\\old"};
  s.forwardHistory = {u"C:\\f"};
  s.generalInterposers = {u"_"};
  s.sequentialInterposers = {u"-", u"+"};
  s.filters = {u"*", u"txt;htm"};
  // The backward history is held newest first as {new, old} but is written old then new. The empty
  // toText appears as two empty lines inside its group. The other lists appear in stored order.
  EXPECT_EQ(EncodeTextState(s),
            Lines({u"C:\\home\\me", u"|", u"abc", u"x", u"|", u"def", u"|", u"abc", u"|", u"", u"", u"|", u"keep", u"|",
                   u"C:\\old", u"C:\\new", u"|", u"C:\\f", u"|", u"_", u"|", u"-", u"+", u"|", u"*", u"txt;htm",
                   u"|"}));
  // Decoding the encoded bytes must restore every field, including the reversed backward history
  // and the empty toText.
  const TextState back = DecodeTextState(EncodeTextState(s));
  EXPECT_EQ(back.directory, s.directory);
  EXPECT_EQ(back.fromHistory, s.fromHistory);
  EXPECT_EQ(back.toHistory, s.toHistory);
  EXPECT_EQ(back.fromText, s.fromText);
  EXPECT_EQ(back.toText, s.toText);
  EXPECT_EQ(back.extraLine, s.extraLine);
  EXPECT_EQ(back.backwardHistory, s.backwardHistory);
  EXPECT_EQ(back.forwardHistory, s.forwardHistory);
  EXPECT_EQ(back.generalInterposers, s.generalInterposers);
  EXPECT_EQ(back.sequentialInterposers, s.sequentialInterposers);
  EXPECT_EQ(back.filters, s.filters);
}

// Each row pairs a directory with the first line the encoder writes for it. A trailing backslash
// is dropped, so the drive root "C:\" becomes "C:", and a path without one is written unchanged.
TEST(TextStateFile, DirectoryLosesItsTrailingBackslash) {
  const std::pair<std::u16string_view, std::u16string_view> rows[] = {
      {u"C:\\", u"C:"}, {u"D:\\photos\\", u"D:\\photos"}, {u"C:\\a", u"C:\\a"}};
  for (const auto& [dir, line] : rows) {
    TextState s;
    s.directory = std::u16string(dir);
    const std::string bytes = EncodeTextState(s);
    // Each UTF-16 unit takes two bytes, plus four bytes for CR LF: for "C:" that is 2*2+4 = 8
    // bytes.
    EXPECT_EQ(bytes.substr(0, 2 * line.size() + 4), Utf16(std::u16string(line) + u"\r\n")) << bytes;
  }
  TextState empty;
  // With an empty directory no directory line is written. The file opens straight with the "|"
  // that ends the first group: 3 units, or 6 bytes.
  EXPECT_EQ(EncodeTextState(empty).substr(0, 6), Utf16(u"|\r\n"));
}

TEST(TextStateFile, AnEmptyItemIsWrittenAsTwoLineEndsAndReadsBackEmpty) {
  struct Row {
    const char* what;
    // A captureless lambda converts to this plain function pointer, so each row can clear one
    // field of a fresh state.
    void (*empty)(TextState&);
  };
  const Row rows[] = {
      {"from text", [](TextState& s) { s.fromText.clear(); }},
      {"to text", [](TextState& s) { s.toText.clear(); }},
      {"extra line", [](TextState& s) { s.extraLine.clear(); }},
  };
  for (const Row& row : rows) {
    TextState s;
    s.fromText = u"f";
    s.toText = u"t";
    s.extraLine = u"x";
    row.empty(s);
    // Directory, From history and To history are all empty here, so the file opens with three bare
    // "|" lines before the three text groups.
    std::u16string groups = u"|\r\n|\r\n|\r\n";
    for (const std::u16string* text : {&s.fromText, &s.toText, &s.extraLine}) {
      // A non-empty text is one line. An empty one is two line ends with nothing between them.
      groups += text->empty() ? std::u16string(u"\r\n\r\n") : *text + u"\r\n";
      groups += u"|\r\n";
    }
    const std::string bytes = EncodeTextState(s);
    EXPECT_EQ(bytes.substr(0, 2 * groups.size()), Utf16(groups)) << row.what;
    const TextState back = DecodeTextState(bytes);
    EXPECT_EQ(back.fromText, s.fromText) << row.what;
    EXPECT_EQ(back.toText, s.toText) << row.what;
    EXPECT_EQ(back.extraLine, s.extraLine) << row.what;
    EXPECT_TRUE(back.backwardHistory.empty()) << row.what;  // the extra line end starts no new group
  }
}

TEST(TextStateFile, LoadingIgnoresLinesAfterTheEleventhGroupAndRefusesRepeatedDirectories) {
  // After the directory the groups are: From history f1, To history t1, a From text of two lines,
  // To text, extra line, a backward history with C:\a repeated, an empty forward group, the
  // general and sequential interposers, and filters txt. The lines "extra" and "more" follow the
  // eleventh group.
  const std::string bytes = Lines({u"C:\\start", u"|", u"f1", u"|", u"t1", u"|", u"from", u"later from", u"|", u"to",
                                   u"|", u"x", u"|", u"C:\\a", u"C:\\b", u"C:\\a", u"|", u"|", u"g", u"|", u"s", u"|",
                                   u"txt", u"|", u"extra", u"|", u"more"});
  const TextState s = DecodeTextState(bytes);
  EXPECT_EQ(s.directory, u"C:\\start");
  EXPECT_EQ(s.fromHistory, std::vector<std::u16string>{u"f1"});
  EXPECT_EQ(s.fromText, u"later from");  // a later line of the group replaces an earlier one
  EXPECT_EQ(s.toText, u"to");
  // Backward lines are read oldest first and each is inserted at the front. C:\a gives {a} and
  // C:\b gives {b, a}. The second C:\a is refused as a repeat, leaving {b, a}.
  EXPECT_EQ(s.backwardHistory, (std::vector<std::u16string>{u"C:\\b", u"C:\\a"}));
  EXPECT_TRUE(s.forwardHistory.empty());
  // Only the eleventh group reaches the filters; "extra" and "more" are dropped rather than
  // appended.
  EXPECT_EQ(s.filters, std::vector<std::u16string>{u"txt"});
}

// The histories keep their maxima while the file is read: 20,000 lines of
// backward history give the newest sixteen, in the order inserting them one
// by one (refusing repeats) would give; the From history keeps its first 32.
TEST(TextStateFile, HistoriesKeepTheirMaximaWhileReading) {
  // The From history gets 20,000 lines. The next five "|" lines close it, then the To history,
  // From text, To text and extra-line groups.
  std::u16string text = u"C:\\start\r\n|\r\n";
  for (int i = 0; i < 20000; ++i) text += u"from" + Utf16Number(i) + u"\r\n";
  text += u"|\r\n|\r\n|\r\n|\r\n|\r\n";
  for (int i = 0; i < 20000; ++i) text += u"C:\\d" + Utf16Number(i % 19000) + u"\r\n";
  text += u"|\r\n|\r\n|\r\n|\r\n|\r\n";
  TextStateLimits limits;
  limits.directoryHistory = 16;
  limits.comboHistory = 32;
  // The limits passed to the decoder set both maxima while reading, rather than trimming
  // afterwards.
  const TextState s = DecodeTextState(Utf16(text), limits);
  ASSERT_EQ(s.backwardHistory.size(), 16u);
  // Lines 19000..19999 repeat 0..999, which the list already holds.
  EXPECT_EQ(s.backwardHistory.front(), u"C:\\d18999");
  // The sixteen newest distinct entries count down from the front: 18999 - 15 = 18984.
  EXPECT_EQ(s.backwardHistory.back(), u"C:\\d18984");
  ASSERT_EQ(s.fromHistory.size(), 32u);
  // The From history keeps its first 32 lines, from0..from31, and drops the later ones rather than
  // keeping the newest.
  EXPECT_EQ(s.fromHistory.back(), u"from31");

  // Small lists with repeats come out as one-by-one insertion gives them.
  const TextState few = DecodeTextState(Lines({u"|", u"|", u"|", u"|", u"|", u"|", u"C:\\a", u"C:\\b",
                                               u"C:\\a", u"C:\\c", u"|"}),
                                        limits);
  // The six leading "|" lines close the empty directory and the five groups before the backward
  // history. Inserting a, b, a (refused) and c one by one at the front gives {c, b, a}.
  EXPECT_EQ(few.backwardHistory, (std::vector<std::u16string>{u"C:\\c", u"C:\\b", u"C:\\a"}));
}

// A filter list of hundreds of thousands of lines (not one the program
// wrote) is cut to its first kMaxFilterItems entries while reading, and so
// written back; a list of that size or less is taken whole.
TEST(TextStateFile, FilterListIsCappedWhileReading) {
  // The three sizes are well below the cap, exactly the cap, and far above it.
  for (const std::size_t lines : {std::size_t{3}, kMaxFilterItems, std::size_t{390000}}) {
    SCOPED_TRACE(lines);
    std::u16string text = u"C:\\start\r\n";
    // Ten "|" lines close the directory and the nine groups before the filters, so every line
    // after them is a filter.
    for (int g = 0; g < 10; ++g) text += u"|\r\n";
    for (std::size_t i = 0; i < lines; ++i) text += u"*.x" + Utf16Number(static_cast<int>(i)) + u"\r\n";
    text += u"|\r\n";
    const TextState s = DecodeTextState(Utf16(text));
    // At or below the cap the whole list is kept. Above it only the first kMaxFilterItems lines
    // survive, so the last entry kept is *.x followed by kMaxFilterItems - 1.
    const std::size_t kept = std::min(lines, kMaxFilterItems);
    ASSERT_EQ(s.filters.size(), kept);
    EXPECT_EQ(s.filters.front(), u"*.x0");
    EXPECT_EQ(s.filters.back(), u"*.x" + Utf16Number(static_cast<int>(kept - 1)));
    // Encoding the capped list and reading it back changes nothing, since the list is already
    // within the cap.
    EXPECT_EQ(DecodeTextState(EncodeTextState(s)).filters, s.filters);
  }
}

TEST(TextStateFile, ReadsFilesWithoutDirectoryWithByteOrderMarkOrBareLineFeeds) {
  // With no directory line, the opening "|" ends the directory group empty and "a" lands in the
  // From history.
  TextState s = DecodeTextState(Lines({u"|", u"a", u"|"}));
  EXPECT_TRUE(s.directory.empty());
  EXPECT_EQ(s.fromHistory, std::vector<std::u16string>{u"a"});

  // A leading U+FEFF byte order mark is skipped, and LF alone ends a line just as CR LF does.
  s = DecodeTextState(Utf16(u"\xFEFF" u"C:\\x\n|\nf\n|\n"));
  EXPECT_EQ(s.directory, u"C:\\x");
  EXPECT_EQ(s.fromHistory, std::vector<std::u16string>{u"f"});

  // Empty input decodes to a state with its fields empty rather than failing.
  s = DecodeTextState({});
  EXPECT_TRUE(s.directory.empty());
  EXPECT_TRUE(s.filters.empty());
}

TEST(FrameOptions, WordsAndValuesAreStoredLittleEndian) {
  OptionBits bits;
  bits.Set(optbit::kMaximized, true);
  bits.Set(optbit::kViewStatusBar, true);
  bits.words[2] = 0x01020304;
  const auto b = bits.ToBytes();
  // The first two 32-bit words carry the two set bits, each word little-endian. The third word,
  // 0x01020304, is stored as 04 03 02 01.
  const std::uint8_t expected[12] = {0, 0, 0, 0x10, 8, 0, 0, 0, 4, 3, 2, 1};
  EXPECT_TRUE(std::equal(b.begin(), b.end(), expected));
  OptionBits back;
  back.FromBytes(b.data(), b.size());
  EXPECT_EQ(back.words, bits.words);
  EXPECT_TRUE(back.Test(optbit::kMaximized));
  EXPECT_FALSE(back.Test(optbit::kStayOnTop));
  back.Set(optbit::kMaximized, false);
  // Clearing kMaximized zeroes the first word, so it was the only bit set in that word.
  EXPECT_EQ(back.words[0], 0u);

  OptionInts ints;
  // Every integer option starts at -1, which ApplyDefaults below treats as a value below one.
  for (int i = 0; i < OptionInts::kCount; ++i) EXPECT_EQ(ints[i], -1);
  ints[optint::kStartNumber] = 258;
  const auto ib = ints.ToBytes();
  // With four bytes per value, byte 40 starts the value at index 10. 258 = 0x0102 is stored low
  // byte first, as 02 01.
  EXPECT_EQ(ib[40], 2);
  EXPECT_EQ(ib[41], 1);
  // -1 is stored as FF FF FF FF, so the first byte is 0xFF.
  EXPECT_EQ(ib[0], 0xFF);
  OptionInts intsBack;
  intsBack.FromBytes(ib.data(), ib.size());
  EXPECT_EQ(intsBack.values, ints.values);
  // A short blob fills only whole words.
  OptionInts partial;
  // 46 bytes cover eleven whole 4-byte values (44 bytes), enough to reach kStartNumber at index
  // 10. The last two bytes do not make a whole value.
  partial.FromBytes(ib.data(), 46);
  EXPECT_EQ(partial[optint::kStartNumber], 258);
  EXPECT_EQ(partial[optint::kIncrement], -1);
}

TEST(FrameOptions, ValuesBelowOneTakeTheirDefaults) {
  OptionInts ints;
  ints[optint::kMinimumDigits] = 0;
  ints[optint::kMaxComboHistory] = 7;
  // ApplyDefaults replaces any value below one. Both the -1 left from construction and the 0 set
  // for kMinimumDigits take their defaults, while 7 is kept.
  ints.ApplyDefaults();
  const std::pair<int, int> rows[] = {{optint::kDoubleClickCommand, 3008}, {optint::kMinimumDigits, 5},
                                      {optint::kMaxDirHistory, 16},        {optint::kMaxComboHistory, 7},
                                      {optint::kRepeekSize, 524288},      {optint::kInitialPeekSize, 2048},
                                      {optint::kStartNumber, -1}};
  // kStartNumber has no default applied and keeps its -1.
  for (const auto& [index, value] : rows) EXPECT_EQ(ints[index], value) << index;
}

}  // namespace
