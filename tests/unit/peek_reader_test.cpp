// SPDX-License-Identifier: GPL-3.0-or-later
// The text peek's reading side: bounded reads of real files, the stages of a
// re-peek, and turning bytes of each encoding into text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/EncodingDetect.h"
#include "foundation/Message.h"
#include "host/FileHead.h"
#include "host/Paths.h"
#include "peek/core/TextPeekReader.h"
#include "support/TestEnv.h"

namespace {

using namespace std::string_literals;

// Converts a filesystem path into the host's internal u16 string form, which ReadFileHead and
// TextPeekReader::Read take instead of std::filesystem paths.
std::u16string Internal(const std::filesystem::path& p) { return host::PathToInternal(p.string()); }

// Each case passes -1 as the last good encoding, so the result depends only on the bytes, the
// asked encoding and the default code page. The cases cover marks that are stripped from the text,
// detection without a mark, a chosen encoding overriding detection, and malformed input that still
// decodes, with U+FFFD in place of the bad units.
TEST(PeekDecode, TurnsTheBytesOfEachEncodingIntoText) {
  struct Case {
    const char* label;
    std::string bytes;
    // Any value other than 0 forces that encoding, even where detection would choose another. For
    // example, "ABCD" forced to UTF-16 BE gives the two characters 0x4142 and 0x4344.
    std::int32_t asked;  // 0: detect
    // Consulted only when detection cannot identify the text. The plain ASCII case sets it to 932
    // to show that pure ASCII is not handed to the default.
    std::int32_t defaultCodePage;
    std::u16string text;
    std::int32_t encoding;
  };
  // Cases with embedded zero bytes use the "s" literal so that the std::string keeps its full
  // length. Built from a plain char pointer, the string would stop at the first zero.
  const std::vector<Case> cases = {
      {"UTF-16 LE mark is not shown", "\xFF\xFE" "H\0i\0"s, 0, 437, u"Hi", enc::kUtf16LeBom},
      {"UTF-16 BE mark is not shown", "\xFE\xFF" "\0H\0i"s, 0, 437, u"Hi", enc::kUtf16BeBom},
      {"UTF-8 mark is not shown", "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e", 0, 437, u"Gr\u00FC\u00DFe", enc::kUtf8Bom},
      {"UTF-16 LE without mark", "O\0K\0"s, 0, 437, u"OK", enc::kUtf16Le},
      {"UTF-16 BE without mark", "\0O\0K"s, 0, 437, u"OK", enc::kUtf16Be},
      {"UTF-8 without mark", "\xE2\x82\xAC 5", 0, 437, u"\u20AC 5", enc::kUtf8},
      {"plain ASCII", "plain\r\ntext", 0, 932, u"plain\r\ntext", enc::kAscii},
      {"UTF-8 accents are not taken for Korean", "caf\xC3\xA9 cr\xC3\xA8me", 0, 437, u"caf\u00E9 cr\u00E8me", enc::kUtf8},
      {"two-byte UTF-8 cut off by the end of the read", "Gr\xC3\xBC\xC3", 0, 437, u"Gr\u00FC\uFFFD", enc::kUtf8},
      {"Korean code page detected", "\xB0\xA1\xC7\xD1", 0, 437, u"\uAC00\uD55C", enc::kKorean},
      {"unidentifiable text takes the default code page", "\x93\xFA\x96\x7B\x8C\xEA", 0, 932,
       u"\u65E5\u672C\u8A9E", enc::kJapanese},
      {"Japanese chosen", "\x93\xFA\x96\x7B", 932, 437, u"\u65E5\u672C", enc::kJapanese},
      {"UTF-7 chosen", "Hi Mom -+Jjo--!", 65000, 437, u"Hi Mom -\u263A-!", enc::kUtf7},
      // The signature is UTF-7's mark: the text is UTF-7, and the mark is not shown.
      {"UTF-7 signature closed by -", "+/v8-Hi", 0, 65001, u"Hi", enc::kUtf7},
      {"UTF-7 signature sharing bits with the first letter", "+/v8A6Q-t", 0, 65001, u"\u00E9t", enc::kUtf7},
      {"UTF-16 BE chosen swaps each pair of the same bytes", "ABCD", enc::kUtf16Be, 437, u"\u4142\u4344",
       enc::kUtf16Be},
      {"bytes that do not decode become U+FFFD", "a\xFF" "b", enc::kUtf8, 437, u"a\uFFFDb", enc::kUtf8},
      {"an odd last byte of UTF-16", "A\0B"s, enc::kUtf16Le, 437, u"A\uFFFD", enc::kUtf16Le},
      {"a lone surrogate in UTF-16", "\x00\xD8" "A\0"s, enc::kUtf16Le, 437, u"\uFFFDA", enc::kUtf16Le},
      {"a zero byte would cut the pane's text short", "a\0b"s, enc::kAscii, 437, u"a\uFFFDb", enc::kAscii},
  };
  // The label is streamed into every expectation so that a failing case names itself.
  for (const Case& c : cases) {
    // -1 as the last argument means there is no last good encoding to fall back on.
    const peek::DecodedText d = peek::DecodePeekBytes(c.bytes, c.asked, c.defaultCodePage, -1);
    EXPECT_TRUE(d.decoded) << c.label;
    EXPECT_EQ(d.text, c.text) << c.label;
    EXPECT_EQ(d.encoding, c.encoding) << c.label;
  }
}

// Covers the two ways decoding gives no text: RTF that is recognised, and undetectable bytes when
// there is neither a usable default code page nor a last good encoding.
TEST(PeekDecode, RtfShowsNothingAndAnUnknownCodePageFallsBackToTheLastGoodOne) {
  // RTF is recognised by its leading control word and reported as enc::kRtf with decoded false.
  // The pane therefore gets no text rather than raw markup.
  const peek::DecodedText rtf = peek::DecodePeekBytes("{\\rtf1\\ansi hello}", 0, 437, 65001);
  EXPECT_FALSE(rtf.decoded);
  EXPECT_EQ(rtf.encoding, enc::kRtf);

  // Unidentifiable (one 8-bit byte), and the default code page is none the host knows.
  const peek::DecodedText fallback = peek::DecodePeekBytes("caf\xE9!", 0, 99999, enc::kUtf8);
  // The default page 99999 is not one the host knows, so the decoder uses the last good encoding
  // passed in. The lone 0xE9 is not valid in that encoding and becomes U+FFFD, while the ASCII
  // around it survives.
  EXPECT_TRUE(fallback.decoded);
  EXPECT_EQ(fallback.encoding, enc::kUtf8);
  EXPECT_EQ(fallback.text, u"caf\uFFFD!");

  // With the same kind of bytes and no last good encoding (-1), nothing is left to try, so decoded
  // is false.
  const peek::DecodedText none = peek::DecodePeekBytes("caf\xE9", 0, 99999, -1);
  EXPECT_FALSE(none.decoded);
}

// A word too long for its line would be wrapped inside with a hyphen drawn
// that is not in the file: such runs may wrap after every character.
TEST(PeekDecode, OnlyRunsLongerThanAWordGetZeroWidthSpacesAfterEachCharacter) {
  // Ordinary prose containing a 24-letter run and hyphenated words, made long by 200 repeats. No
  // run here passes the threshold, so BreakLongRuns returns no positions and leaves the string
  // untouched.
  std::u16string prose = u"words with spaces\r\nand lines, a well-known twenty-four-letter ABCDEFGHIJKLMNOPQRSTUVWX";
  for (int i = 0; i < 200; ++i) prose += u" more words";
  const std::u16string before = prose;
  EXPECT_TRUE(peek::BreakLongRuns(prose).empty());
  EXPECT_EQ(prose, before);

  // A run of 27 characters (the full stop included) may wrap after each but the last.
  std::u16string word = u"a Rentenversicherungsbeitrag. b";
  // BreakLongRuns edits the string in place and returns the indexes of the inserted U+200B in the
  // edited string. The 27-character run gets 26 of them, one after each character but the last.
  const auto wordAt = peek::BreakLongRuns(word);
  EXPECT_EQ(wordAt.size(), 26u);
  EXPECT_EQ(word.substr(0, 4), u"a R\u200B");
  EXPECT_EQ(word.substr(word.size() - 5), u"g\u200B. b");
  for (std::size_t i : wordAt) EXPECT_EQ(word[i], u'\u200B');
  // Removing every U+200B restores the input exactly, so the insertions are the only change.
  std::erase(word, u'\u200B');
  EXPECT_EQ(word, u"a Rentenversicherungsbeitrag. b");

  // A long blob: every character but the last is followed by one; the
  // answered places are exactly where they went; no pair is split.
  std::u16string blob(2500, u'Q');
  // 2500 Qs receive 2499 insertions, making 4999 units. Insertion k lands at 2k+1 because each
  // earlier insertion shifts the later ones by one: the first is at 1, the second at 3, and so on.
  const auto at = peek::BreakLongRuns(blob);
  ASSERT_EQ(blob.size(), 4999u);
  ASSERT_EQ(at.size(), 2499u);
  for (std::size_t k = 0; k < at.size(); ++k) EXPECT_EQ(at[k], 2 * k + 1);
  EXPECT_EQ(std::count(blob.begin(), blob.end(), u'Q'), 2500);

  std::u16string pairs;
  // Each emoji is a surrogate pair of two units. Breaks are counted by character, so 30 characters
  // give 29 insertions.
  for (int i = 0; i < 30; ++i) pairs += u"\U0001F600";  // 60 units, 30 characters
  const auto pairAt = peek::BreakLongRuns(pairs);
  EXPECT_EQ(pairAt.size(), 29u);
  // Each inserted space sits between a low surrogate, which ends the previous pair, and a high
  // surrogate, which starts the next, so no pair is split.
  for (std::size_t i : pairAt) {
    EXPECT_TRUE(pairs[i - 1] >= 0xDC00 && pairs[i - 1] <= 0xDFFF);
    EXPECT_TRUE(pairs[i + 1] >= 0xD800 && pairs[i + 1] <= 0xDBFF);
  }
}

// ExtensionOf returns the text after the last dot, without the dot, or an empty string when there
// is no dot. ExtensionInList matches whole list items without regard to case, using the separator
// the caller gives.
TEST(PeekNames, ExtensionsAndNamesCompareWithoutCase) {
  EXPECT_EQ(peek::ExtensionOf(u"notes.TXT"), u"TXT");
  EXPECT_EQ(peek::ExtensionOf(u"archive.tar.gz"), u"gz");
  EXPECT_EQ(peek::ExtensionOf(u"Makefile"), u"");
  EXPECT_TRUE(peek::ExtensionInList(u"TXT", peek::kDefaultTextPeekExtensions, u';'));
  EXPECT_TRUE(peek::ExtensionInList(u"sln", peek::kDefaultTextPeekExtensions, u';'));
  // "tx" is a prefix of an item but not a whole item, so it does not match. Likewise, an empty
  // extension does not match the empty item between ";;".
  EXPECT_FALSE(peek::ExtensionInList(u"tx", peek::kDefaultTextPeekExtensions, u';'));
  EXPECT_FALSE(peek::ExtensionInList(u"", u"txt;;log", u';'));
  EXPECT_TRUE(peek::ExtensionInList(u"Jpeg", u"png|jpg|jpeg", u'|'));
  EXPECT_TRUE(peek::SameNameIgnoringCase(u"Read Me.TXT", u"read me.txt"));
  EXPECT_FALSE(peek::SameNameIgnoringCase(u"a.txt", u"a.txt2"));
}

// ReadFileHead fills out with at most the asked number of bytes and reports the file size
// separately, so a caller can tell that a read is partial.
TEST(PeekRead, ReadsAtMostWhatIsAskedAndOnlyRegularFiles) {
  testenv::TempDir dir;
  const auto file = dir.MakeFile("ten.log", std::string(10240, 'x'));
  std::string out;
  host::FileHead head = host::ReadFileHead(Internal(file), 2048, out);
  EXPECT_EQ(head.error, host::Error::None);
  EXPECT_EQ(head.fileSize, 10240u);
  EXPECT_EQ(head.bytesRead, 2048u);
  EXPECT_EQ(out.size(), 2048u);

  // Asking for more than the file holds reads all 10240 bytes, with no error.
  head = host::ReadFileHead(Internal(file), 1 << 20, out);
  EXPECT_EQ(head.bytesRead, 10240u);

  // A named pipe without a writer would block a plain open for ever.
  const auto fifo = dir.path() / "pipe.txt";
  // The pipe must be refused with NotSupported, and out must be left empty rather than keeping the
  // bytes of the earlier read.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  head = host::ReadFileHead(Internal(fifo), 2048, out);
  EXPECT_EQ(head.error, host::Error::NotSupported);
  EXPECT_TRUE(out.empty());

  // A directory reports AccessDenied; a path that does not exist reports NotFound.
  head = host::ReadFileHead(Internal(dir.path()), 2048, out);
  EXPECT_EQ(head.error, host::Error::AccessDenied);
  head = host::ReadFileHead(Internal(dir.path() / "missing.txt"), 2048, out);
  EXPECT_EQ(head.error, host::Error::NotFound);
}

// Repeated reads of the same name step through the stages: 2048 bytes first, then the re-peek size
// from PeekLimits (524288), then 3145728 as the last re-peek. Both later requests ask for 5 MB, so
// the cap comes from the stage, not from the request.
TEST(PeekRead, ReadsTheInitialSizeThenTheRepeekSizeThenThreeMegabytesThenNoMore) {
  testenv::TempDir dir;
  const std::int64_t fiveMb = 5 * 1024 * 1024;
  const auto big = Internal(dir.MakeFile("big.txt", std::string(static_cast<std::size_t>(fiveMb), 'b')));
  const auto ten = Internal(dir.MakeFile("ten.log", std::string(10240, 't')));
  peek::PeekLimits limits;  // re-peek 512 KB

  struct Step {
    std::int64_t asked;
    std::int64_t read;
    int state;
  };
  peek::TextPeekReader reader;
  for (const Step& s : {Step{2048, 2048, peek::kStateInitial}, Step{fiveMb, 524288, peek::kStateRepeeked},
                        Step{fiveMb, 3145728, peek::kStateLastRepeek}}) {
    // The arguments are the internal path, the display name, the asked size, 0 to detect the
    // encoding, false for a fresh read rather than a reload, and the limits.
    const auto result = reader.Read(big, u"big.txt", s.asked, 0, false, limits);
    EXPECT_EQ(result.pane, peek::TextPeekReader::Pane::Replace);
    // The content is all 'b', plain ASCII, so each byte gives one character and the text length
    // equals the bytes read.
    EXPECT_EQ(result.text.size(), static_cast<std::size_t>(s.read));
    EXPECT_EQ(reader.BytesRead(), s.read);
    EXPECT_EQ(reader.State(), s.state);
  }
  EXPECT_EQ(reader.LastName(), u"big.txt");

  // A new selection starts over; a file read to its end is whole.
  reader.ResetState();
  reader.Read(ten, u"ten.log", 2048, 0, false, limits);
  EXPECT_EQ(reader.State(), peek::kStateInitial);
  // Asking for the full 10240 bytes reaches the end of the file, so the stage is kStateWhole
  // rather than a re-peek stage.
  reader.Read(ten, u"ten.log", 10240, 0, false, limits);
  EXPECT_EQ(reader.State(), peek::kStateWhole);
  EXPECT_EQ(reader.BytesRead(), 10240);
  // The count covers every Read since construction: three on big.txt plus two on ten.log gives 5,
  // so ResetState does not clear it.
  EXPECT_EQ(reader.ReadsPerformed(), 5);
}

// A reload (true) ignores the asked 99999. It re-reads the same 2048 bytes and keeps the stage,
// but applies the newly forced encoding.
TEST(PeekRead, AReloadReadsTheSameBytesAndStaysAtItsStage) {
  testenv::TempDir dir;
  const auto ten = Internal(dir.MakeFile("ten.log", std::string(5120, 'A') + std::string(5120, 'B')));
  peek::TextPeekReader reader;
  peek::PeekLimits limits;
  reader.Read(ten, u"ten.log", 2048, 0, false, limits);
  const auto result = reader.Read(ten, u"ten.log", 99999, enc::kUtf16Be, true, limits);
  EXPECT_EQ(reader.BytesRead(), 2048);
  EXPECT_EQ(reader.State(), peek::kStateInitial);
  EXPECT_EQ(reader.Encoding(), enc::kUtf16Be);
  // 2048 'A' bytes decoded as UTF-16 BE pair up into 1024 characters of 0x4141.
  EXPECT_EQ(result.text, std::u16string(1024, u'\u4141'));
}

// The good read first sets the last good encoding. The failed open must then clear both the name
// and that encoding, back to the same -1 meaning "none" that DecodePeekBytes accepts.
TEST(PeekRead, AFileThatCannotBeOpenedForgetsTheNameAndTellsWhy) {
  testenv::TempDir dir;
  const auto ok = Internal(dir.MakeFile("ok.txt", "fine"));
  peek::TextPeekReader reader;
  peek::PeekLimits limits;
  reader.Read(ok, u"ok.txt", 4, 0, false, limits);
  EXPECT_EQ(reader.LastGoodEncoding(), enc::kAscii);
  const auto result = reader.Read(Internal(dir.path() / "gone.txt"), u"gone.txt", 4, 0, false, limits);
  EXPECT_EQ(result.error, host::Error::NotFound);
  // Alongside the mapped host::Error, errorCode carries the host's numeric error.
  EXPECT_EQ(result.errorCode, 2u);
  EXPECT_EQ(reader.State(), peek::kStateReadFailed);
  EXPECT_TRUE(reader.LastName().empty());
  EXPECT_EQ(reader.LastGoodEncoding(), -1);
}

TEST(PeekRead, AFileThatShrankShowsWhatItStillHolds) {
  testenv::TempDir dir;
  const auto file = dir.MakeFile("log.txt", "short");
  peek::TextPeekReader reader;
  peek::PeekLimits limits;
  // Listed at 2048 bytes, now five.
  const auto result = reader.Read(Internal(file), u"log.txt", 2048, 0, false, limits);
  // The five bytes still there are shown, and because the read reached the end of the file, the
  // stage is kStateWhole.
  EXPECT_EQ(result.text, u"short");
  EXPECT_EQ(reader.State(), peek::kStateWhole);
}

}  // namespace
