// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/CurrentDirectory.h"
#include "host/Drives.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// A drive map over a temporary directory: D: and F: are two "volumes",
// E: is mounted inside D:. The real map comes back afterwards, and the
// process's working directory too.
class FakeDrives : public testing::Test {
protected:
  // SetUp saves the working directory before anything else because these tests move it through
  // SetCurrentDirectory, and TearDown returns to it. getcwd with a null buffer and size 0
  // allocates the string itself, so it is copied into savedCwd_ and then freed.
  void SetUp() override {
    char* cwd = getcwd(nullptr, 0);
    savedCwd_ = cwd;
    free(cwd);
    // canonical resolves any symlinks in the temporary path, so root_ matches what getcwd and the
    // mount-root comparisons report even when the temporary directory sits behind a link.
    root_ = fs::canonical(tmp_.path()).string();
    tmp_.MakeDir("vol1/inner");
    tmp_.MakeDir("vol1/a/b");
    tmp_.MakeDir("vol2");
    // E:'s root is given with a trailing slash on purpose: the tests expect E:\z to become root_ +
    // "/vol1/inner/z" with a single separator, and E: to be matched as the longer root inside D:.
    host::SetDrivesForTesting({
        {u'C', "/", host::DriveType::Fixed, u"root", "ext4", ""},
        {u'D', root_ + "/vol1", host::DriveType::Removable, u"STICK", "vfat", ""},
        {u'E', root_ + "/vol1/inner/", host::DriveType::CdRom, u"DISC", "iso9660", ""},
        {u'F', root_ + "/vol2", host::DriveType::Remote, u"share", "nfs", ""},
    });
  }
  // Clearing the map before restoring the directory keeps the fake letters from leaking into later
  // tests. ASSERT makes a failed chdir fail here rather than leave later tests running in a
  // removed directory.
  void TearDown() override {
    host::SetDrivesForTesting({});
    ASSERT_EQ(chdir(savedCwd_.c_str()), 0);
  }

  // The C: form of a host path below "/".
  static std::u16string OnC(const std::string& hostPath) { return u"C:" + Slashes(hostPath); }
  static std::u16string Slashes(const std::string& p) {
    std::u16string out = host::NameToInternal(p);
    for (auto& c : out)
      if (c == u'/') c = u'\\';
    return out;
  }

  // tmp_ owns the directory holding vol1 and vol2; root_ is its canonical path; savedCwd_ is the
  // process directory from before SetUp.
  testenv::TempDir tmp_;
  std::string root_;
  std::string savedCwd_;
};

// A host path must come out normalised: '/' and doubled separators, "." and ".." are folded, and
// ".." above a root stops at that root. Private-use characters become syntax bytes again, escape
// surrogates become raw bytes, and a "\\?\" prefix is dropped. Unknown letters, UNC paths, empty
// input and an embedded NUL give no host path.
TEST_F(FakeDrives, InternalPathsMapToHostPaths) {
  const struct {
    std::u16string internal;
    // std::nullopt marks the inputs that must not map to any host path.
    std::optional<std::string> host;
  } cases[] = {
      {u"C:\\", "/"},
      {u"C:\\home\\me\\x", "/home/me/x"},
      {u"c:/home//me/./y/../x\\", "/home/me/x"},
      {u"C:\\..\\..\\etc", "/etc"},
      {u"C:\\a\uF03Ab\\c\uF05Cd", "/a:b/c\\d"},
      {u"C:\\bad\xDCFF", "/bad\xFF"},
      {u"D:\\", root_ + "/vol1"},
      {u"d:\\a\\b", root_ + "/vol1/a/b"},
      {u"E:\\z", root_ + "/vol1/inner/z"},
      {u"\\\\?\\F:\\q", root_ + "/vol2/q"},
      {u"Q:\\x", std::nullopt},
      {u"\\\\server\\share\\x", std::nullopt},
      {u"", std::nullopt},
      {std::u16string(u"C:\\a\0b", 6), std::nullopt},
  };
  // The NUL case is built with an explicit length of 6 because the literal constructor would stop
  // at the NUL. Printing the input in UTF-8 names the failing case.
  for (const auto& c : cases) {
    EXPECT_EQ(host::PathToHost(c.internal), c.host) << host::Utf16ToUtf8(c.internal);
  }
}

// root_/vol1/inner/z lies under both D:'s root and E:'s, and E: wins because its root is longer.
// innerX and vol10 share only a string prefix with a root. They must not match it, so vol10 falls
// back to C:.
TEST_F(FakeDrives, HostPathsTakeTheLongestMountRoot) {
  const struct {
    std::string host;
    std::u16string internal;
  } cases[] = {
      {"/", u"C:\\"},
      {"/usr/lib/", u"C:\\usr\\lib"},
      {"/x/../usr//./lib", u"C:\\usr\\lib"},
      {root_ + "/vol1", u"D:\\"},
      {root_ + "/vol1/a/b", u"D:\\a\\b"},
      {root_ + "/vol1/inner/z", u"E:\\z"},
      // A name that only starts like a mount root is not inside it.
      {root_ + "/vol1/innerX", u"D:\\innerX"},
      {root_ + "/vol10", OnC(root_ + "/vol10")},
      {root_ + "/vol2/n:m\xFF", u"F:\\n\uF03Am\xDCFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::PathToInternal(c.host), c.internal) << c.host;
    // And back: the host path (normalised) comes out again.
    auto back = host::PathToHost(c.internal);
    ASSERT_TRUE(back.has_value()) << c.host;
    EXPECT_EQ(host::PathToInternal(*back), c.internal);
  }
}

TEST_F(FakeDrives, DrivesReportLettersTypesAndLabels) {
  // Bit n stands for letter 'A'+n. C: through F: are bits 2 to 5, so the mask is 0x3C (60).
  EXPECT_EQ(host::LogicalDrives(), (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5));
  // GetDriveType takes a root, a bare letter in either case, or any path on the drive. Unknown
  // letters and UNC paths report NoRootDir.
  EXPECT_EQ(host::GetDriveType(u"D:\\"), host::DriveType::Removable);
  EXPECT_EQ(host::GetDriveType(u"e:"), host::DriveType::CdRom);
  EXPECT_EQ(host::GetDriveType(u"F:\\x"), host::DriveType::Remote);
  EXPECT_EQ(host::GetDriveType(u"Q:\\"), host::DriveType::NoRootDir);
  EXPECT_EQ(host::GetDriveType(u"\\\\server\\share"), host::DriveType::NoRootDir);
  EXPECT_EQ(host::VolumeLabel(u'd'), u"STICK");
  EXPECT_FALSE(host::VolumeLabel(u'Q').has_value());
  EXPECT_TRUE(host::DriveReady(u'D'));
  EXPECT_FALSE(host::DriveReady(u'Q'));
  // DiskFreeSpace fills both values through references. When it fails, the test only checks the
  // returned false.
  std::uint64_t freeBytes = 0, total = 0;
  ASSERT_TRUE(host::DiskFreeSpace(u"D:\\", freeBytes, total));
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeBytes, total);
  EXPECT_FALSE(host::DiskFreeSpace(u"Q:\\", freeBytes, total));
}

TEST_F(FakeDrives, EachDriveKeepsItsOwnCurrentDirectory) {
  // This is F:'s directory reached through C:. It therefore becomes C:'s own current directory,
  // while F: itself stays unvisited.
  const std::u16string onC = OnC(root_ + "/vol2");
  ASSERT_EQ(host::SetCurrentDirectory(onC), host::Error::None);
  ASSERT_EQ(host::SetCurrentDirectory(u"D:\\a\\b"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), u"D:\\a\\b");
  // The process directory follows the active drive, so the host getcwd must show D:\a\b's real
  // location.
  char* cwd = getcwd(nullptr, 0);
  EXPECT_EQ(std::string(cwd), root_ + "/vol1/a/b");
  free(cwd);

  // "C:" goes back to C:'s own directory, "D:" to D:'s, an unvisited drive to its root.
  ASSERT_EQ(host::SetCurrentDirectory(u"C:"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), onC);
  EXPECT_EQ(host::DriveCurrentDirectory(u'D'), u"D:\\a\\b");
  ASSERT_EQ(host::SetCurrentDirectory(u"d:"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), u"D:\\a\\b");
  ASSERT_EQ(host::SetCurrentDirectory(u"F:"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), u"F:\\");

  // Relative forms resolve against the right directory.
  ASSERT_EQ(host::SetCurrentDirectory(u"D:\\a"), host::Error::None);
  // Relative forms resolve against D:\a. "\x" is taken from the current drive's root. "F:y" and
  // "C:z" use those drives' remembered directories, and ".." climbs from D:\a to D:\.
  EXPECT_EQ(host::FullPath(u"b\\..\\c"), u"D:\\a\\c");
  EXPECT_EQ(host::FullPath(u"\\x"), u"D:\\x");
  EXPECT_EQ(host::FullPath(u"F:y"), u"F:\\y");
  EXPECT_EQ(host::FullPath(u"C:z"), onC + u"\\z");
  EXPECT_EQ(host::FullPath(u".."), u"D:\\");
  // A bare relative name is resolved against D:\a before the change.
  ASSERT_EQ(host::SetCurrentDirectory(u"b"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), u"D:\\a\\b");
}

// Each failing change reports PathNotFound and must leave D:\a as both the internal and the
// process directory.
TEST_F(FakeDrives, FailedChangeKeepsTheCurrentDirectory) {
  ASSERT_EQ(host::SetCurrentDirectory(u"D:\\a"), host::Error::None);
  EXPECT_EQ(host::SetCurrentDirectory(u"D:\\missing"), host::Error::PathNotFound);
  EXPECT_EQ(host::SetCurrentDirectory(u"Q:\\"), host::Error::PathNotFound);
  EXPECT_EQ(host::SetCurrentDirectory(u"\\\\server\\share"), host::Error::PathNotFound);
  EXPECT_EQ(host::SetCurrentDirectory(u""), host::Error::PathNotFound);
  EXPECT_EQ(host::GetCurrentDirectory(), u"D:\\a");
}

TEST_F(FakeDrives, DriveWhoseDirectoryVanishedFallsBackToItsRoot) {
  tmp_.MakeDir("vol2/gone");
  ASSERT_EQ(host::SetCurrentDirectory(u"F:\\gone"), host::Error::None);
  ASSERT_EQ(host::SetCurrentDirectory(u"D:\\"), host::Error::None);
  fs::remove(tmp_.path() / "vol2/gone");
  ASSERT_EQ(host::SetCurrentDirectory(u"F:"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), u"F:\\");
}

TEST_F(FakeDrives, CurrentDirectoryKeepsTheLinkTheUserWentThrough) {
  // vol2/link points into vol1, so F:\link\b and D:\a\b are the same host directory. The expected
  // result keeps the spelling that was used to get there.
  fs::create_directory_symlink(tmp_.path() / "vol1/a", tmp_.path() / "vol2/link");
  ASSERT_EQ(host::SetCurrentDirectory(u"F:\\link\\b"), host::Error::None);
  EXPECT_EQ(host::GetCurrentDirectory(), u"F:\\link\\b");
  // A change behind our back is noticed.
  ASSERT_EQ(chdir((root_ + "/vol1/inner").c_str()), 0);
  // The process moved into E:'s root by itself. GetCurrentDirectory reads the host directory again
  // and picks E: as the longest matching root.
  EXPECT_EQ(host::GetCurrentDirectory(), u"E:\\");
}

TEST_F(FakeDrives, TypedPathsBecomeInternalPaths) {
  const std::string home = fs::canonical(testenv::TestHome()).string();
  // HOME is set to a canonical path so that "~" expands to exactly OnC(home).
  ASSERT_EQ(setenv("HOME", home.c_str(), 1), 0);
  const struct {
    std::u16string typed, internal;
  } cases[] = {
      {u"/usr/lib", u"C:\\usr\\lib"},
      {host::NameToInternal(root_) + u"/vol1/a", u"D:\\a"},
      {u"  \"D:\\a\\b\"  ", u"D:\\a\\b"},
      {u"D:", u"D:"},
      {u"relative\\x", u"relative\\x"},
      {u"~", OnC(home)},
      {u"~/docs/x", OnC(home + "/docs/x")},
      {u"~nosuchuser-tavirune/x", u"~nosuchuser-tavirune/x"},
      {u"file:///usr/a%20b", u"C:\\usr\\a b"},
      // Host syntax: a backslash typed in a host path is part of a name.
      {u"/tmp/a\\b", u"C:\\tmp\\a\uF05Cb"},
      {u"", u""},
  };
  // Surrounding spaces and quotes are stripped, and a bare letter or a relative path is kept as
  // typed. An unknown user's "~" stays literal, and a file URL is percent-decoded. A path in host
  // syntax keeps a typed backslash as part of a name.
  for (const auto& c : cases) EXPECT_EQ(host::AcceptTypedPath(c.typed), c.internal) << host::Utf16ToUtf8(c.typed);
}

// SamePath compares host places. A relative "b" is resolved against D:\a, and D:'s folder written
// through C: matches. Letter case in names matters, UNC server case and a trailing separator do
// not, and two empty paths are not the same.
TEST_F(FakeDrives, SamePathComparesHostPlaces) {
  ASSERT_EQ(host::SetCurrentDirectory(u"D:\\a"), host::Error::None);
  const struct {
    std::u16string a, b;
    bool same;
  } cases[] = {
      {u"D:\\a\\b", u"d:/a/./b/", true},
      {u"D:\\a\\b", OnC(root_ + "/vol1/a/b"), true},
      {u"b", u"D:\\a\\b", true},
      {u"D:\\a\\b", u"D:\\A\\B", false},  // this file system tells case apart
      {u"D:\\a", u"F:\\a", false},
      {u"\\\\srv\\share", u"\\\\SRV\\share\\", true},
      {u"\\\\srv\\share", u"D:\\", false},
      {u"", u"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::SamePath(c.a, c.b), c.same) << host::Utf16ToUtf8(c.a) << " vs " << host::Utf16ToUtf8(c.b);
}

// FullPath uppercases the drive letter and turns '/' into '\'. It folds doubled separators, "."
// and "..", and drops the "\\?\" and "\\?\UNC\" prefixes, turning "//" into a UNC path. Empty
// input stays empty.
TEST_F(FakeDrives, FullPathNormalisesLikeGetFullPathName) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"c:\\x\\\\y\\.\\z\\..", u"C:\\x\\y"},
      {u"C:/", u"C:\\"},
      {u"C:\\..", u"C:\\"},
      {u"\\\\?\\D:\\q", u"D:\\q"},
      {u"//srv/share/x/../y", u"\\\\srv\\share\\y"},
      {u"\\\\?\\UNC\\srv\\share", u"\\\\srv\\share"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(host::FullPath(c.in), c.out) << host::Utf16ToUtf8(c.in);
  EXPECT_TRUE(host::IsNetworkPath(u"\\\\srv\\x"));
  // A lone "\\" has no server name, so it does not count as a network path.
  EXPECT_FALSE(host::IsNetworkPath(u"\\\\"));
  EXPECT_FALSE(host::IsNetworkPath(u"C:\\x"));
}

TEST(HostDrives, RealMapStartsWithTheRootAsC) {
  // RefreshDrives reads the machine's real mounts, replacing any map a fixture set.
  host::RefreshDrives();
  const auto drives = host::Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0].letter, u'C');
  EXPECT_EQ(drives[0].mountRoot, "/");
  char16_t previous = u'C';
  for (std::size_t i = 1; i < drives.size(); ++i) {
    EXPECT_EQ(drives[i].letter, previous + 1);
    // Roots compare as strings and must rise strictly; "/" sorts first, which is why it holds C:.
    EXPECT_LT(drives[i - 1].mountRoot, drives[i].mountRoot);
    previous = drives[i].letter;
  }
  EXPECT_TRUE(host::DriveReady(u'C'));
  EXPECT_NE(host::GetDriveType(u"C:\\"), host::DriveType::NoRootDir);
}

}  // namespace

namespace {

// The fields given per mount are point, file system type, source, label and two flags. /proc and
// the tmpfs at /mnt/scratch get no letter. The rest follow C: in string order of mount point.
// /media/me/DISC/ matches the earlier DISC entry despite its slash, and its later facts (udf,
// DISC2) are kept.
TEST(HostDrives, MountTableBecomesLettersInMountPointOrder) {
  using host::DriveType;
  const std::vector<host::MountFacts> table = {
      {"/", "overlay", "overlay", u"root", true, false},
      {"/proc", "proc", "proc", u"", false, false},
      {"/run/media/me/USB", "vfat", "/dev/sdb1", u"USB", true, true},
      {"/media/me/DISC", "iso9660", "/dev/sr0", u"DISC", true, true},
      {"/mnt/data", "ext4", "/dev/sdc1", u"data", false, false},
      {"/mnt/scratch", "tmpfs", "tmpfs", u"", false, false},  // a system file system: no letter
      {"/home/me/share", "cifs", "//srv/share", u"share", true, false},
      {"/home/me/ram", "tmpfs", "tmpfs", u"ram", true, false},
      {"/media/me/DISC/", "udf", "/dev/sr0", u"DISC2", true, true},  // mounted again: the later wins
  };
  // Per the expected table, tmpfs maps to RamDisk, cifs to Remote, the vfat under /run/media to
  // Removable, both DISC mounts to CdRom, and ext4 to Fixed.
  const auto drives = host::BuildDriveMap(table);
  const struct {
    char16_t letter;
    const char* root;
    DriveType type;
    std::u16string label;
  } expected[] = {
      {u'C', "/", DriveType::Fixed, u"root"},
      {u'D', "/home/me/ram", DriveType::RamDisk, u"ram"},
      {u'E', "/home/me/share", DriveType::Remote, u"share"},
      {u'F', "/media/me/DISC", DriveType::CdRom, u"DISC2"},
      {u'G', "/mnt/data", DriveType::Fixed, u"data"},
      {u'H', "/run/media/me/USB", DriveType::Removable, u"USB"},
  };
  ASSERT_EQ(drives.size(), std::size(expected));
  for (std::size_t i = 0; i < drives.size(); ++i) {
    EXPECT_EQ(drives[i].letter, expected[i].letter) << i;
    EXPECT_EQ(drives[i].mountRoot, expected[i].root) << i;
    EXPECT_EQ(drives[i].type, expected[i].type) << i;
    EXPECT_EQ(drives[i].label, expected[i].label) << i;
  }
}

// C: plus 30 volumes. The names have three digits, so string order equals numeric order. v100 gets
// D:, and letters run out at v122 on Z:, so 24 drives remain and v123 to v129 are dropped.
TEST(HostDrives, LettersEndAtZ) {
  std::vector<host::MountFacts> table = {{"/", "ext4", "/dev/sda1", u"", true, false}};
  for (int i = 0; i < 30; ++i)
    table.push_back({"/media/v" + std::to_string(100 + i), "ext4", "/dev/sdx", u"", true, false});
  const auto drives = host::BuildDriveMap(table);
  ASSERT_EQ(drives.size(), 24u);  // C: and D: ... Z:
  EXPECT_EQ(drives.back().letter, u'Z');
  EXPECT_EQ(drives.back().mountRoot, "/media/v122");
}

}  // namespace
