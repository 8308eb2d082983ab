// SPDX-License-Identifier: GPL-3.0-or-later
// The colour settings file: its exact bytes, what an import accepts and what
// it refuses.
#include <gtest/gtest.h>

#include <string>

#include "prefs/ColourFile.h"

namespace {

using colours::ImportedScheme;
using colours::Rgb;
using colours::Scheme;

// Little-endian helpers for building files by hand from the format table.
void Int32(std::string& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
}
void Units(std::string& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
}
std::u16string Shifted(std::u16string_view text) {
  std::u16string s;
  for (char16_t c : text) s += static_cast<char16_t>(c < 0x8000 ? c + 0x8000 : c - 0x8000);
  return s;
}

// A file with the given first field, tag field (9 units written as given),
// announced length and colour text (written with its zero).
std::string File(std::int32_t tagLength, std::u16string_view tagUnits, std::int32_t n, std::u16string_view text) {
  std::string out;
  Int32(out, tagLength);
  Units(out, tagUnits);
  Int32(out, n);
  Units(out, text);
  Units(out, std::u16string(1, u'\0'));
  return out;
}

std::string ValidFile(std::u16string_view text) {
  return File(8, Shifted(u"Tavirune") + u'\0', static_cast<std::int32_t>(text.size()), text);
}

TEST(ColourFile, DefaultSchemeWritesTheFileOfTheFormatTableByteForByte) {
  const std::u16string text = u"0=0f0000\n1=ffffff\n2=ffffff\n3=d2d2fa\n4=64648c\n5=000000\n";
  ASSERT_EQ(text.size(), 54u);
  std::string expected;
  // offset 0: tag length 8
  expected += std::string("\x08\x00\x00\x00", 4);
  // offset 4: "Tavirune" with each unit + 0x8000, then a zero unit
  for (char c : std::string("Tavirune")) {
    expected.push_back(c);
    expected.push_back(static_cast<char>(0x80));
  }
  expected += std::string("\x00\x00", 2);
  // offset 22: N = 54
  expected += std::string("\x36\x00\x00\x00", 4);
  // offset 26: the text in UTF-16LE and a zero unit
  for (char16_t c : text) {
    expected.push_back(static_cast<char>(c));
    expected.push_back('\0');
  }
  expected += std::string("\x00\x00", 2);
  ASSERT_EQ(expected.size(), 26u + 2 * 54 + 2);
  EXPECT_EQ(colours::EncodeColourFile(colours::DefaultScheme()), expected);
}

TEST(ColourFile, SingleDigitChannelsGetALeadingZeroAndTransparentIsWrittenAsAColour) {
  Scheme scheme = colours::DefaultScheme();
  scheme[0] = Rgb(10, 1, 255);
  scheme[5] = Rgb(0x12, 0x34, 0x56);
  const std::u16string text = colours::SchemeText(scheme);
  EXPECT_EQ(text.substr(0, 9), u"0=0a01ff\n");
  EXPECT_EQ(text.substr(45), u"5=123456\n");
  scheme[5] = colours::kTransparent;
  EXPECT_EQ(colours::SchemeText(scheme).substr(45), u"5=000000\n");
}

TEST(ColourFile, ExportThenImportGivesEverySlotBack) {
  const Scheme scheme = {Rgb(1, 2, 3), Rgb(250, 251, 252), Rgb(0, 0, 0), Rgb(16, 32, 64), Rgb(128, 0, 255),
                         Rgb(9, 8, 7)};
  ImportedScheme got;
  ASSERT_TRUE(colours::DecodeColourFile(colours::EncodeColourFile(scheme), got));
  for (int slot = 0; slot < colours::kSlots; ++slot) {
    EXPECT_TRUE(got.present[slot]) << slot;
    EXPECT_EQ(got.values[slot], scheme[slot]) << slot;
  }
}

TEST(ColourFile, RefusesFilesThatAreNotColourSettingsAndLeavesTheResultAlone) {
  const std::u16string text = u"0=ff0000\n";
  const std::u16string shiftedTag = Shifted(u"Tavirune") + u'\0';
  std::string truncated = ValidFile(text);
  truncated.resize(truncated.size() - 1);
  const std::string refused[] = {
      "",
      std::string("\x08\x00\x00", 3),
      File(9, shiftedTag, 9, text),                                  // first field not 8
      File(8, std::u16string(u"Tavirune") + u'\0', 9, text),         // tag as plain text
      File(8, Shifted(u"Tavirunf") + u'\0', 9, text),                // another tag
      File(8, Shifted(u"tavirune") + u'\0', 9, text),                // letter case counts
      File(8, Shifted(u"Tavi") + std::u16string(5, u'\0'), 9, text),  // shorter tag
      File(8, shiftedTag, -1, text),                                 // negative length
      File(8, shiftedTag, 8192, text),                               // longer than any colour text may be
      File(8, shiftedTag, 0x7FFFFFFF, text),                         // far beyond the file
      File(8, shiftedTag, 10, text),                                 // one character more than there is
      truncated,                                                     // terminating zero cut off
  };
  for (const std::string& bytes : refused) {
    ImportedScheme got;
    got.values[0] = 77;
    EXPECT_FALSE(colours::DecodeColourFile(bytes, got)) << bytes.size();
    EXPECT_EQ(got.values[0], 77);
    EXPECT_FALSE(got.present[0]);
  }
  ImportedScheme got;
  EXPECT_TRUE(colours::DecodeColourFile(File(8, shiftedTag, 9, text), got));
  EXPECT_TRUE(colours::DecodeColourFile(File(8, shiftedTag, 0, u""), got));
}

TEST(ColourFile, ReadsKnownSlotsAndSkipsEveryOtherLine) {
  struct Row {
    std::u16string text;
    int slot;                // -1: nothing is read
    std::int32_t expected;
  };
  const Row rows[] = {
      {u"2=ff0000\n", 2, Rgb(255, 0, 0)},
      {u"5=0a0b0c", 5, Rgb(10, 11, 12)},       // last line without its line feed
      {u"3=D2D2FA\r\n", 3, Rgb(210, 210, 250)},  // upper-case digits, CR LF
      {u"0=zz1234\n", 0, Rgb(0, 0x12, 0x34)},    // no valid digit gives 0
      {u"1=1g2h3i\n", 1, Rgb(1, 2, 3)},          // digits count as far as they are valid
      {u"4=ff\n", 4, Rgb(255, 0, 0)},            // missing channels are 0
      {u"7=ffffff\n", -1, 0},
      {u"6=ffffff\n", -1, 0},
      {u"x=000000\n", -1, 0},
      {u"=ffffff\n", -1, 0},
      {u"2ffffff\n", -1, 0},
      {u"-1=ffffff\n", -1, 0},
      {u"\n\n", -1, 0},
  };
  for (const Row& r : rows) {
    ImportedScheme got;
    ASSERT_TRUE(colours::DecodeColourFile(ValidFile(r.text), got));
    for (int slot = 0; slot < colours::kSlots; ++slot) {
      EXPECT_EQ(got.present[slot], slot == r.slot) << slot;
      if (slot == r.slot) {
        EXPECT_EQ(got.values[slot], r.expected) << slot;
      }
    }
  }
}

TEST(ColourFile, TheTextEndsAtItsFirstZeroAndALaterLineForASlotWins) {
  ImportedScheme got;
  const std::u16string text = std::u16string(u"0=010203\n0=040506\n") + u'\0' + u"1=ffffff\n";
  ASSERT_TRUE(colours::DecodeColourFile(ValidFile(text), got));
  EXPECT_EQ(got.values[0], Rgb(4, 5, 6));
  EXPECT_FALSE(got.present[1]);
}

TEST(ColourFile, SuggestedNameDropsForbiddenCharactersAndBlanks) {
  EXPECT_EQ(colours::SuggestedExportName(u"Sun 13 Dec 2026 17:45:09 UTC"),
            u"Sun_13_Dec_2026_174509_UTC_Tavirune Colors.set");
  EXPECT_EQ(colours::SuggestedExportName(u"12/13/26\t5:45"), u"121326_545_Tavirune Colors.set");
}

}  // namespace

TEST(ColourFile, StoredSlotsWithoutAColourFallBackToTheirDefaults) {
  // An older settings file kept -1 in every slot; only the image background may be transparent.
  const std::int32_t older[colours::kSlots] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(colours::Sanitized(older), colours::DefaultScheme());

  const std::int32_t mixed[colours::kSlots] = {0x00112233, static_cast<std::int32_t>(0xFF000000), 0x00FFFFFF, 0, 0x01000000, 0x00445566};
  const colours::Scheme expected = {0x00112233, colours::DefaultScheme()[1], 0x00FFFFFF, 0,
                                    colours::DefaultScheme()[4], 0x00445566};
  EXPECT_EQ(colours::Sanitized(mixed), expected);
}
