// Rows of the directory list, the path label and the input box's targets,
// without a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "browse/DirRows.h"
#include "foundation/Message.h"
#include "host/HostTypes.h"
#include "host/Paths.h"
#include "support/TestEnv.h"

namespace {

namespace a = host::attr;
using Rows = std::vector<DirRow>;

TEST(DirRows, SubDirectoryFlags) {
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
  for (const auto& c : cases)
    EXPECT_EQ(SubDirFlags(c.attributes, c.name, special), c.flags) << ToUtf8(c.name);
}

TEST(DirRows, PathRowFlags) {
  const SpecialNames special{u"Windows", {}};
  EXPECT_EQ(PathRowFlags(a::Directory, u"x", special), 0x200u);
  EXPECT_EQ(PathRowFlags(a::Directory | a::Hidden, u".x", special), 0x10300u);
  EXPECT_EQ(PathRowFlags(a::Directory | a::ReadOnly | a::System, u"x", special), 0xC300u);
  EXPECT_EQ(PathRowFlags(a::Directory, u"windows", special), 0x20200u);
  EXPECT_EQ(PathRowFlags(a::Invalid, u"gone", special), 0x200u);
}

TEST(DirRows, PathRowsAndTheirPaths) {
  testenv::TempDir tmp;
  tmp.MakeDir("one/.two");
  const std::u16string base = host::PathToInternal(tmp.path().string());
  const std::u16string cur = base + u"\\one\\.two";
  Rows rows = BuildPathRows(cur, true, {});
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], (DirRow{u"C:/", 0x2200}));
  EXPECT_EQ(rows[rows.size() - 2], (DirRow{u"one", 0x200}));
  EXPECT_EQ(rows.back(), (DirRow{u".two", 0x10300}));
  EXPECT_EQ(PathOfRow(rows, cur, 0), u"C:\\");
  EXPECT_EQ(PathOfRow(rows, cur, rows.size() - 1), cur);
  EXPECT_EQ(PathOfRow(rows, cur, rows.size() - 2), base + u"\\one");
  EXPECT_EQ(PathOfRow(rows, cur, rows.size()), u"");

  EXPECT_EQ(BuildPathRows(u"C:\\", true, {}), (Rows{{u"C:/", 0x2000}}));
  EXPECT_EQ(BuildPathRows(u"C:\\", false, {}), (Rows{{u"C:/", 0x400}}));
  EXPECT_EQ(PathOfRow(Rows{{u"C:/", 0x400}}, u"C:\\", 0), u"C:\\");
  EXPECT_TRUE(BuildPathRows(u"", true, {}).empty());
}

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
  const auto row = std::vector<DirRow>{all[2]};
  EXPECT_EQ(PathOfRow(row, cur, 0), cur + u"\\beta");
}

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

}  // namespace
