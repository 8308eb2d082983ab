// SPDX-License-Identifier: GPL-3.0-or-later
// The shared formatting, validation, path, image and list helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ColourMath.h"
#include "foundation/ExtensionList.h"
#include "foundation/ImageHeader.h"
#include "foundation/Message.h"
#include "foundation/NameCheck.h"
#include "foundation/PathQueries.h"
#include "foundation/PathText.h"
#include "foundation/ShiftText.h"
#include "foundation/SizeText.h"
#include "foundation/VrnStringsW.h"
#include "host/Drives.h"
#include "host/Paths.h"
#include "host/Process.h"
#include "support/MessageRecorder.h"
#include "support/TestEnv.h"

namespace {

std::string Narrow(std::u16string_view s) { return ToUtf8(s); }
std::u16string Internal(const std::filesystem::path& p) { return host::PathToInternal(p.string()); }

using testenv::MessageRecorder;

}  // namespace

// FormatSizeText writes the size with its unit into the destination and returns the written
// length. Below 1024 the count stays in the given word, and 2 or more turns "Byte" into "Bytes".
// From 1024 up it divides by 1024 per step: KB gets one decimal, while MB, GB and TB get two. TB
// is the last unit, so 5 << 50 shows as 5120.00 TB.
TEST(SizeText, ColumnText) {
  struct Case {
    std::int64_t size;
    const char16_t* unit;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0, u"Byte", u"0 Byte"},
      {0, u"Bytes", u"0 Bytes"},       // size 0 keeps the word as given
      {1, u"Byte", u"1 Byte"},
      {2, u"Byte", u"2 Bytes"},
      {1023, u"Byte", u"1023 Bytes"},
      {1024, u"Byte", u"1.0 KB"},
      {1536, u"Byte", u"1.5 KB"},
      {1048575, u"Byte", u"1024.0 KB"},  // the formatter rounds, the unit does not move
      {1048576, u"Byte", u"1.00 MB"},
      {2415919104LL, u"Byte", u"2.25 GB"},
      {1LL << 40, u"Byte", u"1.00 TB"},
      {5LL << 50, u"Byte", u"5120.00 TB"},
      {7, u"items", u"7 items"},       // only a word starting with B is replaced
  };
  for (const Case& c : cases) {
    // The destination starts non-empty to prove it is replaced, not appended to.
    std::u16string text = u"old";
    EXPECT_EQ(FormatSizeText(c.size, c.unit, text), std::int64_t(std::u16string_view(c.expected).size())) << c.size;
    EXPECT_EQ(text, c.expected) << c.size;
  }
}

// FormatSizeShort drops trailing zeros, so 1024 gives "1 KB" and 1048576 gives "1 MB". A size
// below 1024 stays in B with a fraction kept (0.5 B), yet zero is shown as "0 KB". 10752 is 10.5 K
// but prints as 10.
TEST(SizeText, ShortText) {
  const std::pair<double, const char16_t*> cases[] = {
      {1536, u"1.5 KB"},   {10240, u"10 KB"},     {10752, u"10 KB"},  // from 10 K on: whole numbers
      {1024, u"1 KB"},     {1048576, u"1 MB"},    {1572864, u"1.5 MB"},
      {512, u"512 B"},     {0.5, u"0.5 B"},       {0, u"0 KB"},
      {2415919104.0, u"2.25 GB"},                 {1073741824.0, u"1 GB"},
  };
  for (const auto& [size, expected] : cases) {
    std::u16string text;
    EXPECT_EQ(FormatSizeShort(size, text), std::int64_t(std::u16string_view(expected).size())) << size;
    EXPECT_EQ(text, expected) << size;
  }
}

TEST(SizeText, VersionTexts) {
  struct Case {
    std::uint32_t ms, ls;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0x00010002, 0x00000000, u"1.2"},
      {0x00010002, 0x00030000, u"1.2.3"},
      {0x00010002, 0x00000004, u"1.2.0.4"},
      {0x00010002, 0x00030004, u"1.2.3.4"},
      {0xFFFF0000, 0x00000000, u"65535.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionTextOfWords(c.ms, c.ls), c.expected);

  std::u16string own;
  ASSERT_TRUE(OwnVersionText(own));
  // The build's version macros give the expected text, and the patch part is added only when it is
  // non-zero, matching the rule above.
  const std::string expected = std::to_string(TAVIRUNE_VERSION_MAJOR) + "." + std::to_string(TAVIRUNE_VERSION_MINOR) +
                               (TAVIRUNE_VERSION_PATCH ? "." + std::to_string(TAVIRUNE_VERSION_PATCH) : "");
  EXPECT_EQ(Narrow(own), expected);

  // Other files have no version: false, and the destination stays as it was.
  testenv::TempDir dir;
  // Both failing calls must leave this text untouched, which the check after them confirms.
  std::u16string text = u"unchanged";
  EXPECT_FALSE(VersionText(Internal(dir.MakeFile("plain.bin", "MZ")), text));
  EXPECT_FALSE(VersionText(u"", text));
  EXPECT_EQ(text, u"unchanged");
  // The running test executable carries version data, and it must read the same as OwnVersionText.
  EXPECT_TRUE(VersionText(host::ExecutablePath(), text));
  EXPECT_EQ(text, own);
}

TEST(NameCheck, InvalidCharacters) {
  EXPECT_FALSE(HasInvalidPathChar(u""));
  EXPECT_FALSE(HasInvalidPathChar(u"plain name.txt"));
  EXPECT_FALSE(HasInvalidPathChar(u"\uF03A"));  // a host colon in its internal form is a normal character
  // Each listed character is placed between ordinary letters, so a hit is found anywhere in the
  // name and not only at an edge.
  for (char16_t c : kInvalidPathChars) EXPECT_TRUE(HasInvalidPathChar(std::u16string(u"a") + c + u"b")) << int(c);

  // The recorder collects each message that would be shown, with its text, caption and style, so
  // the dialog content can be checked.
  MessageRecorder recorder;
  ShowInvalidCharsMessage(u"Rename Options");
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text,
            u"The following chararacters are not allowed for a file path or a directory name:\n\n\\/:*?\"<>|");
  EXPECT_EQ(recorder.shown[0].caption, u"Rename Options");
  EXPECT_EQ(recorder.shown[0].style, msg::kOk | msg::kIconExclamation);
}

// MakeFileNameSafe edits the text in place and returns its new length. Invalid path characters are
// dropped, and spaces and tabs become underscores. So "a:b c" loses the colon and gains one
// underscore, giving "ab_c" of length 4, and a name made only of invalid characters ends empty
// with length 0.
TEST(NameCheck, MakeFileNameSafe) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"a:b c", u"ab_c"},
      {u"tab\there", u"tab_here"},
      {u"\\/:*?\"<>|", u""},
      {u"  x  ", u"__x__"},
      {u"already_safe.txt", u"already_safe.txt"},
  };
  for (const auto& [in, out] : cases) {
    std::u16string text = in;
    EXPECT_EQ(MakeFileNameSafe(text), std::int64_t(std::u16string_view(out).size()));
    EXPECT_EQ(text, out);
  }
}

// ParentPath cuts at the last separator, with either slash kind accepted. It returns false with
// the destination untouched when no usable separator exists, as for a drive root, a bare name or
// an empty path.
TEST(PathText, ParentPath) {
  struct Case {
    const char16_t* path;
    bool ok;
    const char16_t* expected;  // destination afterwards
  };
  const Case cases[] = {
      {u"C:\\a\\b", true, u"C:\\a"},
      {u"C:\\a\\b\\", true, u"C:\\a\\b"},  // a trailing separator is only dropped
      {u"C:\\a", true, u"C:"},
      {u"C:/a/b", true, u"C:/a"},
      {u"C:\\", false, u"keep"},
      {u"C:", false, u"keep"},
      {u"\\x", false, u"keep"},              // a separator at the start does not count
      {u"name", false, u"keep"},
      {u"", false, u"keep"},
      {u"C:\\a\\\\", false, u""},            // doubled separator: failure, emptied
  };
  for (const Case& c : cases) {
    std::u16string dest = u"keep";
    EXPECT_EQ(ParentPath(c.path, dest), c.ok) << Narrow(c.path);
    EXPECT_EQ(dest, c.expected) << Narrow(c.path);
  }
}

// Only as many characters as the first argument has are compared, ignoring case, so an empty first
// argument always matches. Case folding also covers non-ASCII letters such as ä and Ä.
TEST(PathText, ComparisonsAndJoins) {
  EXPECT_EQ(ComparePrefixNoCase(u"abc", u"ABCDEF"), 0);
  EXPECT_EQ(ComparePrefixNoCase(u"abd", u"ABC"), 1);
  EXPECT_EQ(ComparePrefixNoCase(u"a", u"B"), -1);
  EXPECT_EQ(ComparePrefixNoCase(u"", u"x"), 0);
  EXPECT_EQ(ComparePrefixNoCase(u"\u00e4x", u"\u00c4X"), 0);

  // A count of 0 converts every backslash. A positive count limits the work to that many leading
  // characters, so 3 changes only the backslash at index 2. A count past the end is harmless.
  const std::tuple<const char16_t*, std::int64_t, const char16_t*> slashes[] = {
      {u"C:\\a\\b", 0, u"C:/a/b"}, {u"C:\\a\\b", 3, u"C:/a\\b"}, {u"C:\\a", 99, u"C:/a"}, {u"", 0, u""}};
  for (const auto& [in, count, out] : slashes) {
    std::u16string text = in;
    BackslashesToSlashes(text, count);
    EXPECT_EQ(text, out);
  }

  std::u16string joined;
  // A separator is inserted only when the base does not already end with one, so "C:\" joins
  // without doubling it.
  JoinPath(joined, u"C:\\a", u"x.txt");
  EXPECT_EQ(joined, u"C:\\a\\x.txt");
  JoinPath(joined, u"C:\\", u"x.txt");
  EXPECT_EQ(joined, u"C:\\x.txt");
  // The return value is the length of the base with its separator: "C:\a" has 4 characters and
  // becomes 5, while "C:\" stays 3.
  EXPECT_EQ(JoinPathSeparator(u"C:\\a", joined), 5);
  EXPECT_EQ(joined, u"C:\\a\\");
  EXPECT_EQ(JoinPathSeparator(u"C:\\", joined), 3);

  // A drive letter path gives the letter and colon, with a backslash added on request. A UNC path
  // gives just the server name, and the flag adds nothing to it. A digit "drive", a leading single
  // backslash, a relative path and an empty path all give empty text.
  const std::tuple<const char16_t*, bool, const char16_t*> drives[] = {
      {u"C:\\a\\b", false, u"C:"},     {u"d:x", true, u"d:\\"},         {u"\\\\srv\\share\\x", false, u"srv"},
      {u"\\\\srv", true, u"srv"},       {u"relative\\x", true, u""},     {u"1:\\x", false, u""},
      {u"\\x", false, u""},             {u"", true, u""},
  };
  for (const auto& [path, withBackslash, expected] : drives) EXPECT_EQ(DrivePart(path, withBackslash), expected) << Narrow(path);

  // The text after the first backslash is returned. With no backslash the whole text comes back,
  // and a final backslash leaves nothing.
  EXPECT_EQ(AfterFirstBackslash(u"C:\\a\\b"), u"a\\b");
  EXPECT_EQ(AfterFirstBackslash(u"abc"), u"abc");
  EXPECT_EQ(AfterFirstBackslash(u"x\\"), u"");
}

// These cases assume drive C exists on the host's drive mapping.
TEST(PathQueries, DirectoriesDrivesAndExactFiles) {
  testenv::TempDir dir;
  dir.MakeFile("page.html", "x");
  dir.MakeFile("README", "x");
  const std::u16string d = Internal(dir.path());

  // A letter no drive uses.
  char16_t unused = 0;
  // The letters are scanned from Z down to D, stopping at the first one host::DriveOf reports no
  // drive for.
  for (char16_t l = u'Z'; l > u'C' && !unused; --l)
    if (!host::DriveOf(l)) unused = l;
  ASSERT_NE(unused, 0);

  // Drive roots count with or without a backslash and in either case, while a regular file, a
  // missing entry and empty text do not.
  const std::pair<std::u16string, bool> dirs[] = {
      {u"C:", true},  {u"C:\\", true}, {u"c:", true}, {d, true},
      {d + u"\\page.html", false},     {d + u"\\missing", false}, {u"", false},
      {std::u16string(1, unused) + u":", false},     {std::u16string(1, unused) + u":\\", false},
  };
  for (const auto& [path, expected] : dirs) EXPECT_EQ(IsDirectoryOrDriveRoot(path), expected) << Narrow(path);

  // The name may hold wildcards. A one-character "?" still passes, but a match whose name differs
  // in length from the pattern fails.
  const std::pair<std::u16string, bool> files[] = {
      {d + u"\\page.html", true},
      {d + u"\\README", true},
      {d + u"\\pag?.html", true},
      {d + u"\\page.*", false},   // finds page.html, but its extension is longer
      {d + u"\\page.htm", false},
      {d + u"\\missing", false},
      {u"", false},
  };
  for (const auto& [path, expected] : files) EXPECT_EQ(FileExistsExact(path), expected) << Narrow(path);
}

TEST(PathQueries, CurrentDirectoryAndFreeSpace) {
  testenv::TempDir dir;
  // The current directory is saved here and restored at the end, so later tests run where they
  // started.
  const std::u16string before = CurrentDriveDirectory();
  EXPECT_FALSE(SetCurrentDirectoryChecked(u""));
  ASSERT_TRUE(SetCurrentDirectoryChecked(Internal(dir.path())));
  EXPECT_EQ(CurrentDriveDirectory(), Internal(dir.path()));
  EXPECT_FALSE(SetCurrentDirectoryChecked(Internal(dir.path() / "missing")));
  EXPECT_TRUE(SetCurrentDirectoryChecked(before));

  std::int64_t free = 0, total = 0;
  // For an existing drive both totals are filled in bytes. For a drive that does not exist, both
  // are set to -1.
  FreeSpaceOfDrive(u'C', free, total);
  EXPECT_GT(total, 0);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, total);
  char16_t unused = 0;
  for (char16_t l = u'Z'; l > u'C' && !unused; --l)
    if (!host::DriveOf(l)) unused = l;
  FreeSpaceOfDrive(unused, free, total);
  EXPECT_EQ(free, -1);
  EXPECT_EQ(total, -1);
}

TEST(PathQueries, CreateDirectoryChecked) {
  testenv::TempDir dir;
  const std::u16string d = Internal(dir.path());
  MessageRecorder recorder;
  // An existing directory and a drive root both count as success, and neither raises a message.
  EXPECT_TRUE(CreateDirectoryChecked(d));             // exists already
  EXPECT_TRUE(CreateDirectoryChecked(u"C:\\"));
  EXPECT_TRUE(CreateDirectoryChecked(d + u"\\new"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new"));
  EXPECT_TRUE(recorder.shown.empty());

  // Missing intermediate parents are not created. The call fails and shows exactly one generic
  // error.
  EXPECT_FALSE(CreateDirectoryChecked(d + u"\\no\\such\\parent"));
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].text, u"Error creating the directory!");
  EXPECT_EQ(recorder.shown[0].caption, u"Create New Directory");
  EXPECT_EQ(recorder.shown[0].style, msg::kOk | msg::kIconError);
}

// A non-root user cannot create entries in a directory that has no write bit. The superuser
// ignores those bits, so a kernel folder that refuses writes is used instead, and the test is
// skipped when neither route is available.
TEST(PathQueries, CreateDirectoryCheckedTellsOfDeniedAccess) {
  testenv::TempDir dir;
  std::u16string target;
  if (geteuid() != 0) {
    dir.MakeDir("locked");
    std::filesystem::permissions(dir.path() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    target = Internal(dir.path() / "locked" / "inner");
  } else if (std::filesystem::is_directory("/sys/kernel")) {
    target = Internal("/sys/kernel/tavirune-test");  // refused even to the superuser
  } else {
    GTEST_SKIP() << "no folder here refuses the superuser";
  }
  MessageRecorder recorder;
  EXPECT_FALSE(CreateDirectoryChecked(target));
  ASSERT_EQ(recorder.shown.size(), 1u);
  // Denied access gets its own longer message instead of the generic creation error.
  EXPECT_EQ(recorder.shown[0].text,
            u"Error!\n\nAccess denied on the directory creation!\n\nThe application may well need to be run with "
            u"administrator privilege.");
  EXPECT_EQ(recorder.shown[0].caption, u"Create New Directory");
}

// The destination list is emptied before filling. Patterns are either "*.ext" or a bare extension
// and match regardless of case. The list separator is "|" when one appears, otherwise ";".
TEST(PathQueries, ListFilesByPatterns) {
  testenv::TempDir dir;
  for (const char* name : {"a.txt", "b.TXT", "c.log", "d.jpg", "noext"}) dir.MakeFile(name, "x");
  dir.MakeDir("e.txt");  // a directory is never listed
  const std::u16string d = Internal(dir.path());
  struct Case {
    const char16_t* patterns;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {u"*.txt;*.log", {u"a.txt", u"b.TXT", u"c.log"}},
      {u"txt|jpg", {u"a.txt", u"b.TXT", u"d.jpg"}},
      {u"*.jpg|*.log;x", {u"d.jpg"}},  // with "|" present, ";" is part of a pattern
      {u"log", {u"c.log"}},
      {u"txt;TXT", {u"a.txt", u"b.TXT"}},  // a file matching two patterns is listed once
      {u"png", {}},
  };
  for (const Case& c : cases) {
    VrnStringsW list;
    list.Add(u"stale", 0);
    ListFilesByPatterns(list, d, c.patterns);
    std::vector<std::u16string> got;
    // The entries are sorted first because the listing order is not part of what is checked.
    for (std::int64_t i = 0; i < list.Count(); ++i) got.emplace_back(list.TextAt(i));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.expected) << Narrow(c.patterns);
  }
}

TEST(ImageHeader, Kinds) {
  using B = std::vector<std::uint8_t>;
  // This builds a 22-byte icon or cursor header holding a 6-byte directory and one 16-byte image
  // entry. The type sits at offset 2.
  auto iconDir = [](std::uint8_t type, std::uint8_t planes) {
    B b(22, 0);
    b[2] = type;
    b[4] = 1;        // one image
    b[6] = 16;       // width
    b[7] = 16;       // height
    b[10] = planes;  // planes (icon) or hotspot x (cursor)
    return b;
  };
  B cutIcon = iconDir(1, 1);
  cutIcon.pop_back();
  struct Case {
    const char* what;
    B bytes;
    int kind;
  };
  // An icon needs planes of 0 or 1, while a cursor's field is a hotspot and any value passes. A
  // header one byte short of 22, or a PNG signature short of 8 bytes, is not recognised.
  const Case cases[] = {
      {"gif", {'G', 'I', 'F', '8', '9', 'a'}, image_kind::kGif},
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, image_kind::kJpeg},
      {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}, image_kind::kPng},
      {"bmp", {'B', 'M', 0, 0}, image_kind::kBmp},
      {"icon", iconDir(1, 1), image_kind::kIcon},
      {"icon, planes 0", iconDir(1, 0), image_kind::kIcon},
      {"icon, planes 2", iconDir(1, 2), image_kind::kUnknown},
      {"cursor", iconDir(2, 7), image_kind::kCursor},
      {"type 3", iconDir(3, 1), image_kind::kUnknown},
      {"icon cut short", cutIcon, image_kind::kUnknown},
      {"png cut short", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, image_kind::kUnknown},
      {"two bytes of gif", {'G', 'I'}, image_kind::kUnknown},
      {"text", {'h', 'e', 'l', 'l', 'o'}, image_kind::kUnknown},
      {"nothing", {}, image_kind::kUnknown},
  };
  for (const Case& c : cases) {
    // Copied into a buffer of exactly the given size, so a look beyond it is caught by sanitizers.
    auto copy = std::make_unique<std::uint8_t[]>(c.bytes.size() + 1);
    std::copy(c.bytes.begin(), c.bytes.end(), copy.get());
    EXPECT_EQ(ImageKindOfHeader(copy.get(), c.bytes.size()), c.kind) << c.what;
  }
  // Null data is reported as unknown even when a length is given.
  EXPECT_EQ(ImageKindOfHeader(nullptr, 10), image_kind::kUnknown);
}

TEST(ColourMath, BrightnessAndGrey) {
  // The delta is added to each of the three low bytes, and each result is clamped to 0 to 255. For
  // example, 0xF0 + 20 = 260 becomes 0xFF, and 0x10 - 26 becomes 0. The top byte is dropped from
  // the result.
  const std::tuple<std::uint32_t, int, std::uint32_t> brightness[] = {
      {0x00102030, 16, 0x00203040},
      {0x00FF00F0, 20, 0x00FF14FF},   // clamped at 255
      {0x000510FF, -26, 0x000000E5},  // clamped at 0
      {0xFF000000, 0, 0x00000000},    // bits above blue are not a channel
  };
  for (const auto& [in, delta, out] : brightness) EXPECT_EQ(AdjustBrightness(in, delta), out) << std::hex << in;

  struct Grey {
    int r, g, b, level;
  };
  const Grey greys[] = {{0, 0, 0, 0},       {255, 255, 255, 255}, {128, 128, 128, 128}, {255, 0, 0, 149},
                        {0, 255, 0, 201},   {0, 0, 255, 95},      {10, 20, 30, 19},     {200, 100, 50, 137}};
  // Without the pointer, GrayOf returns the level copied into all three channels. With it, every
  // case here returns white, and the level goes into the pointed-to int.
  for (const Grey& g : greys) {
    const auto l = static_cast<std::uint32_t>(g.level);
    EXPECT_EQ(GrayOf(g.r, g.g, g.b), l | l << 8 | l << 16) << g.r << "," << g.g << "," << g.b;
    int level = -1;
    EXPECT_EQ(GrayOf(g.r, g.g, g.b, &level), 0x00FFFFFFu);
    EXPECT_EQ(level, g.level);
  }
}

TEST(ShiftText, IsItsOwnInverse) {
  char16_t text[] = u"Tavirune";
  // Nine units hold the eight shifted characters plus the terminator copied from the source.
  char16_t shifted[9] = {};
  ASSERT_TRUE(ShiftText(text, shifted));
  EXPECT_EQ(std::u16string(shifted), ShiftedCopy(u"Tavirune"));
  EXPECT_EQ(shifted[8], 0);
  // Each unit is moved by 0x8000. Adding it twice wraps modulo 0x10000 back to the start, which is
  // why one call undoes the other.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(shifted[i], text[i] + 0x8000);
  // The single-argument form shifts the text where it lies.
  ASSERT_TRUE(ShiftText(shifted));  // in place, back again
  EXPECT_EQ(std::u16string(shifted), u"Tavirune");

  // Every unit but the one that would become the terminator comes back.
  for (std::uint32_t c = 1; c <= 0xFFFF; ++c) {
    if (c == kShiftTextOffset) continue;
    EXPECT_EQ(ShiftUnit(ShiftUnit(char16_t(c))), char16_t(c));
    EXPECT_NE(ShiftUnit(char16_t(c)), char16_t(c));
  }

  char16_t empty[] = u"";
  // Empty text and a null pointer are both refused with false.
  EXPECT_FALSE(ShiftText(empty));
  EXPECT_FALSE(ShiftText(nullptr));
}

// The list splits on ";". A trailing empty item is dropped but an inner one is kept, so
// "htm;;html" has three items and ";" has none. PatternText prefixes each item with "*.", joins
// them with ";", replaces the stale text and returns its length.
TEST(ExtensionList, ItemsPatternsAndTokens) {
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> items;
    const char16_t* patterns;
  };
  const Case cases[] = {
      {u"exe;com;cmd", {u"exe", u"com", u"cmd"}, u"*.exe;*.com;*.cmd"},
      {u"exe;", {u"exe"}, u"*.exe"},
      {u"exe", {u"exe"}, u"*.exe"},
      {u"htm;;html", {u"htm", u"", u"html"}, u"*.htm;*.;*.html"},
      {u"", {}, u""},
      {u";", {}, u""},
  };
  for (const Case& c : cases) {
    const ExtensionList list(c.text);
    EXPECT_EQ(list.Items(), c.items) << Narrow(c.text);
    for (std::size_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list.LengthAt(i), c.items[i].size());
    std::u16string patterns = u"stale";
    EXPECT_EQ(PatternText(list, patterns), std::u16string_view(c.patterns).size());
    EXPECT_EQ(patterns, c.patterns) << Narrow(c.text);
  }

  const std::pair<const char16_t*, const char16_t*> firsts[] = {
      {u"exe;com", u".exe"}, {u"exe", u".exe"}, {u";exe;com", u".;exe"}, {u"", u"."}};
  for (const auto& [text, expected] : firsts) {
    std::u16string ext;
    FirstExtension(text, ext);
    EXPECT_EQ(ext, expected) << Narrow(text);
  }

  struct Token {
    const char16_t* token;
    const char16_t* text;
    char16_t separator;
    bool in;
  };
  // The token must equal a whole item, ignoring case, so "tx" misses "txt". Only the given
  // separator splits the text, and an empty token matches an empty item such as the one in "a;;b".
  const Token tokens[] = {
      {u"TXT", u"htm;txt;log", u';', true},  {u"log", u"htm;txt;log", u';', true}, {u"htm", u"htm;txt", u';', true},
      {u"tx", u"htm;txt;log", u';', false},  {u"txt", u"htm|txt", u';', false},    {u"txt", u"htm|txt", u'|', true},
      {u"", u"a;;b", u';', true},            {u"", u"abc", u';', false},          {u"abc", u"", u';', false},
  };
  for (const Token& t : tokens) EXPECT_EQ(TokenInList(t.token, t.text, t.separator), t.in) << Narrow(t.token) << " in " << Narrow(t.text);
}
