// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the directory list, the path label and the input box's targets,
// without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "browse/DirRows.h"
#include "foundation/Message.h"
#include "host/CurrentDirectory.h"
#include "host/HostTypes.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "support/TestEnv.h"

namespace {

namespace a = host::attr;
using Rows = std::vector<DirRow>;

TEST(DirRows, SubDirectoryFlags) {
  // The special names are given in mixed case, so the upper-case "WINDOWS" and lower-case
  // "system32" cases below check that names match regardless of letter case; both get flag bits
  // that the same attributes on "plain" do not.
  const SpecialNames special{u"Windows", u"System32"};
  struct Case {
    std::uint32_t attributes;
    const char16_t* name;
    std::uint32_t flags;
  };
  const Case cases[] = {
      {a::Directory, u"plain", 0x800},
      {a::Directory | a::System, u"sys", 0x4900},
      {a::Directory | a::System | a::Hidden, u".sys", 0x15100},
      {a::Directory | a::Hidden, u".hid", 0x11100},
      {a::Directory | a::ReadOnly, u"ro", 0x8900},
      {a::Directory, u"WINDOWS", 0x20900},
      {a::Directory, u"system32", 0x40900},
  };
  // The name is converted to UTF-8 only so that a failing case shows which name it was.
  for (const auto& c : cases)
    EXPECT_EQ(SubDirFlags(c.attributes, c.name, special), c.flags) << ToUtf8(c.name);
}

// PathRowFlags is the form used for rows of the path list. An empty second special name matches
// nothing, and an a::Invalid attribute value gives the same 0x200 as a plain directory.
TEST(DirRows, PathRowFlags) {
  const SpecialNames special{u"Windows", {}};
  EXPECT_EQ(PathRowFlags(a::Directory, u"x", special), 0x200u);
  EXPECT_EQ(PathRowFlags(a::Directory | a::Hidden, u".x", special), 0x10300u);
  EXPECT_EQ(PathRowFlags(a::Directory | a::ReadOnly | a::System, u"x", special), 0xC300u);
  EXPECT_EQ(PathRowFlags(a::Directory, u"windows", special), 0x20200u);
  EXPECT_EQ(PathRowFlags(a::Invalid, u"gone", special), 0x200u);
}

TEST(DirRows, PathRowsAndTheirPaths) {
  // A real folder tree is needed so that BuildPathRows has existing components to describe.
  testenv::TempDir tmp;
  tmp.MakeDir("one/.two");
  const std::u16string base = host::PathToInternal(tmp.path().string());
  const std::u16string cur = base + u"\\one\\.two";
  Rows rows = BuildPathRows(cur, true, {});
  // The temporary directory contributes an unknown number of components between the root and
  // "one", so only the two ends are checked by position.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], (DirRow{u"C:/", 0x2200}));
  EXPECT_EQ(rows[rows.size() - 2], (DirRow{u"one", 0x200}));
  EXPECT_EQ(rows.back(), (DirRow{u".two", 0x10300}));
  // The root row is displayed as "C:/" but maps back to the internal form with its backslash.
  EXPECT_EQ(PathOfRow(rows, cur, 0), u"C:\\");
  EXPECT_EQ(PathOfRow(rows, cur, rows.size() - 1), cur);
  EXPECT_EQ(PathOfRow(rows, cur, rows.size() - 2), base + u"\\one");
  // An index equal to the row count is past the end and gives an empty path rather than failing.
  EXPECT_EQ(PathOfRow(rows, cur, rows.size()), u"");

  // When the root is the whole path, the second argument alone changes its flags: true gives
  // 0x2000 and false gives 0x400.
  EXPECT_EQ(BuildPathRows(u"C:\\", true, {}), (Rows{{u"C:/", 0x2000}}));
  EXPECT_EQ(BuildPathRows(u"C:\\", false, {}), (Rows{{u"C:/", 0x400}}));
  EXPECT_EQ(PathOfRow(Rows{{u"C:/", 0x400}}, u"C:\\", 0), u"C:\\");
  // An empty current path produces no rows at all.
  EXPECT_TRUE(BuildPathRows(u"", true, {}).empty());
}

// ListSubDirectoryRows lists only folders, so file.txt is skipped. Names are sorted without regard
// to case, which puts "Alpha" between ".hidden" and "beta". Setting DirExclusions.hidden drops
// ".hidden", leaving three rows.
TEST(DirRows, SubDirectoriesSortedAndExcluded) {
  testenv::TempDir tmp;
  for (auto d : {"beta", "Alpha", ".hidden", "gamma"}) tmp.MakeDir(d);
  tmp.MakeFile("file.txt");
  const std::u16string cur = host::PathToInternal(tmp.path().string());
  const Rows all = ListSubDirectoryRows(cur, {}, {});
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, u".hidden");
  EXPECT_EQ(all[1].name, u"Alpha");
  EXPECT_EQ(all[2].name, u"beta");
  EXPECT_EQ(all[3].name, u"gamma");
  DirExclusions noHidden;
  noHidden.hidden = true;
  EXPECT_EQ(ListSubDirectoryRows(cur, noHidden, {}).size(), 3u);
  // A single-row list is enough for PathOfRow to join the current folder and the row's name with a
  // backslash.
  const auto row = std::vector<DirRow>{all[2]};
  EXPECT_EQ(PathOfRow(row, cur, 0), cur + u"\\beta");
  // Stopped after three entries read: the subdirectories among them, sorted.
  CandidateSteps steps;
  std::vector<std::u16string> read;
  // The callback runs for each entry and returns whether listing should go on. It counts after the
  // push, so it returns true twice and false on the third entry. The int64 argument is ignored.
  steps.reading = [&](std::int64_t, std::u16string_view name) {
    read.emplace_back(name);
    return read.size() < 3;
  };
  const Rows some = ListSubDirectoryRows(cur, {}, {}, &steps);
  EXPECT_TRUE(steps.stopped);
  EXPECT_EQ(read.size(), 3u);
  // Entries arrive in whatever order the listing yields them, so the expected rows are rebuilt
  // from what was actually read. File.txt, "." and ".." are removed, and the rest are sorted with
  // the same case-insensitive comparison.
  std::vector<std::u16string> expected;
  for (const auto& name : read)
    if (name != u"file.txt" && name != u"." && name != u"..") expected.push_back(name);
  std::sort(expected.begin(), expected.end(),
            [](const std::u16string& a, const std::u16string& b) { return CompareNamesNoCase(a, b) < 0; });
  std::vector<std::u16string> got;
  for (const DirRow& r : some) got.push_back(r.name);
  EXPECT_EQ(got, expected);
}

// ShortenPathLabel keeps the root and the last component and turns leading middle components into
// "...". The full path is 24 characters. At width 23, "home" goes, giving 23 characters; at 22,
// "me" goes too, giving 20. Below 11 the root is dropped. Below 8, only "2024" is left, even when
// it is wider than the width.
TEST(DirRows, ShortenPathLabel) {
  // One unit of width per character.
  auto measure = [](const std::u16string& t) { return static_cast<int>(t.size()); };
  const std::u16string path = u"C:\\home\\me\\Pictures\\2024";
  struct Case {
    int width;
    std::u16string label;
  };
  const Case cases[] = {
      {100, path},
      {static_cast<int>(path.size()), path},
      {23, u"C:\\...\\me\\Pictures\\2024"},
      {22, u"C:\\...\\Pictures\\2024"},
      {20, u"C:\\...\\Pictures\\2024"},
      {12, u"C:\\...\\2024"},
      {10, u"...\\2024"},
      {5, u"2024"},
      {1, u"2024"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenPathLabel(path, c.width, measure), c.label) << c.width;
}

// EditFieldTarget returns the existing folder a typed path names, or an empty string. Host,
// internal and forward-slash spellings all resolve to the same folder. A bare "C:" gains its
// backslash, and "c:\" is returned with its lower-case letter. A trailing extra character, a file,
// an unknown drive and empty input are refused.
TEST(DirRows, EditFieldTargets) {
  testenv::TempDir tmp;
  tmp.MakeDir("dir");
  tmp.MakeFile("file.txt");
  const std::string hostDir = (tmp.path() / "dir").string();
  const std::u16string internalDir = host::PathToInternal(hostDir);
  struct Case {
    std::u16string typed;
    std::u16string target;
  };
  const Case cases[] = {
      {std::u16string(hostDir.begin(), hostDir.end()), internalDir},
      {internalDir, internalDir},
      {[&] {
         std::u16string s = internalDir;
         for (auto& c : s)
           if (c == u'\\') c = u'/';
         return s;
       }(),
       internalDir},
      {u"C:", u"C:\\"},
      {u"c:\\", u"c:\\"},
      {internalDir + u"x", u""},
      {host::PathToInternal((tmp.path() / "file.txt").string()), u""},
      {u"Q:", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(EditFieldTarget(c.typed), c.target) << ToUtf8(c.typed);
}

// What a Linux user types into the path box: host paths, the home folder,
// names relative to the current folder, a URI pasted from a file manager.
TEST(DirRows, EditFieldTargetsAsALinuxUserTypesThem) {
  // "internal" gives the FullPath of a folder under the temporary tree, so expected targets are in
  // the same normalised form the checks compare.
  testenv::TempDir tmp;
  tmp.MakeDir("home/pictures");
  tmp.MakeDir("with space");
  tmp.MakeFile("file.txt");
  const auto internal = [&](const std::string& rel) {
    return host::FullPath(host::PathToInternal((tmp.path() / rel).string()));
  };
  const auto u16 = [](const std::string& s) { return host::Utf8ToUtf16(s); };
  const std::string root = tmp.path().string();
  // HOME is saved and pointed at the temporary home so that "~" resolves there. It is restored, or
  // unset if it was absent, after the cases.
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", (tmp.path() / "home").c_str(), 1);
  // The current directory becomes the temporary home, so "pictures" and "../with space" resolve
  // relative to it.
  const std::u16string savedCwd = host::GetCurrentDirectory();
  ASSERT_EQ(host::SetCurrentDirectory(internal("home")), host::Error::None);

  struct Case {
    std::u16string typed;
    std::u16string target;  // empty: refused
  };
  const Case cases[] = {
      {u16(root + "/home/pictures"), internal("home/pictures")},
      {u16(root + "/home/pictures/"), internal("home/pictures")},  // a trailing slash
      {u16("  " + root + "/home  "), internal("home")},           // blanks around
      {u"~", internal("home")},
      {u"~/pictures", internal("home/pictures")},
      {u"pictures", internal("home/pictures")},                    // relative to the current folder
      {u"../with space", internal("with space")},
      {u16("file://" + root + "/with%20space"), internal("with space")},
      {u16("file://" + root + "/home/pictures/"), internal("home/pictures")},
      {u16(root + "/missing"), u""},
      {u16(root + "/file.txt"), u""},                              // a file, not a folder
      {u16("file://" + root + "/missing"), u""},
      {u"~/missing", u""},
      {u"missing", u""},
  };
  for (const auto& c : cases) {
    const std::u16string target = EditFieldTarget(c.typed);
    // Non-empty results pass through FullPath so that equivalent spellings compare equal, while a
    // refusal stays empty and must match an empty target.
    EXPECT_EQ(ToUtf8(target.empty() ? target : host::FullPath(target)), ToUtf8(c.target)) << ToUtf8(c.typed);
  }
  host::SetCurrentDirectory(savedCwd);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

// Paths as a person reads them: the host's path, never the internal form.
TEST(DirRows, ShownPathsAreHostPathsAndShortenAtTheirRoot) {
  testenv::TempDir tmp;
  tmp.MakeDir("co:lon");
  const std::u16string colon = host::PathToInternal((tmp.path() / "co:lon").string());
  // ShownPath turns the internal form back into the host path, keeping a colon in a name, and
  // shows the root "C:\" as "/". ShownRootLength 1 is the length of that "/".
  EXPECT_EQ(ToUtf8(host::ShownPath(colon)), (tmp.path() / "co:lon").string());
  EXPECT_EQ(ToUtf8(host::ShownPath(u"C:\\")), "/");
  EXPECT_EQ(host::ShownRootLength(u"C:\\tmp"), 1u);
  // A byte that is no UTF-8 shows as U+FFFD, a control character as its picture.
  EXPECT_EQ(ToUtf8(host::ShownPath(u"C:\\tmp\\bad\xDCFF\\new\nline")), "/tmp/bad\uFFFD/new\u240Aline");

  const auto measure = [](const std::u16string& t) { return static_cast<int>(t.size()); };
  const std::u16string shown = u"/home/me/Documents/2026/Pictures";
  const struct {
    int width;
    std::u16string label;
  } cases[] = {
      {100, shown},
      {31, u"/.../me/Documents/2026/Pictures"},
      {30, u"/.../Documents/2026/Pictures"},
      {25, u"/.../2026/Pictures"},
      {14, u"/.../Pictures"},
      {12, u".../Pictures"},
      {5, u"Pictures"},
  };
  // ShortenShownPathLabel is given the root length, 1 here. The shown path is 32 characters, so at
  // 31 "home" becomes "..." and the label is exactly 31. At 12, "/.../Pictures" (13) is too wide
  // and the root goes. At 5, only "Pictures" is left.
  for (const auto& c : cases) EXPECT_EQ(ShortenShownPathLabel(shown, 1, c.width, measure), c.label) << c.width;
  // A mounted volume keeps its mount point in front.
  EXPECT_EQ(ShortenShownPathLabel(std::u16string(u"/media/me/USB/aaaa/b/c"), 13, 19, measure), u"/media/me/USB/.../c");
}

}  // namespace
