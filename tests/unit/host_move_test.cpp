// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/MoveFile.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "support/RawNames.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Same conversion as the directory tests: host path to the internal UTF-16 form.
std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }

using testenv::RawNames;

// Runs every case twice: with the file system's no-replace rename, and with
// the fallback that file systems without it get.
class HostMove : public testing::TestWithParam<bool> {
protected:
  // true makes MoveFile and DirectoryRenamer act as if the no-replace rename were unsupported;
  // TearDown resets it so later tests use the normal path.
  void SetUp() override { host::SetNoReplaceUnsupportedForTesting(GetParam()); }
  void TearDown() override { host::SetNoReplaceUnsupportedForTesting(false); }
  testenv::TempDir tmp_;
  // Members are built in order of declaration, so tmp_ exists before its path is converted here.
  std::u16string dir_ = Internal(tmp_.path());
};

// Each kind of target is refused with Exists, even an empty directory, which a plain POSIX rename
// would replace when the source is a directory.
TEST_P(HostMove, NeverReplacesAnExistingTarget) {
  tmp_.MakeFile("a.txt", "source");
  tmp_.MakeFile("b.txt", "target");
  tmp_.MakeDir("emptydir");
  tmp_.MakeFile("fulldir/inner", "inside");
  tmp_.MakeDir("srcdir");
  tmp_.MakeFile("srcdir/child", "child");
  const struct {
    const char16_t* from;
    const char16_t* to;
  } cases[] = {
      {u"a.txt", u"b.txt"},         // file onto file
      {u"a.txt", u"emptydir"},      // file onto an empty directory
      {u"srcdir", u"emptydir"},     // directory onto an empty directory
      {u"srcdir", u"fulldir"},      // directory onto a non-empty directory
      {u"srcdir", u"b.txt"},        // directory onto a file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::MoveFile(dir_ + u"\\" + c.from, dir_ + u"\\" + c.to), host::Error::Exists)
        << host::Utf16ToUtf8(c.from) << " -> " << host::Utf16ToUtf8(c.to);
    // 183 is the code that goes with Exists for every refused case.
    EXPECT_EQ(host::LastErrorCode(), 183u);
  }
  host::DirectoryRenamer renamer(dir_);
  // The same cases through a DirectoryRenamer, which takes bare names inside its directory.
  for (const auto& c : cases) EXPECT_EQ(renamer.Rename(c.from, c.to), host::Error::Exists);

  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "a.txt"), "source");
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "b.txt"), "target");
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "fulldir/inner"), "inside");
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "srcdir/child"), "child");
  EXPECT_TRUE(fs::is_empty(tmp_.path() / "emptydir"));
  // No extra or temporary name is left after the refused moves, in either mode.
  EXPECT_EQ(RawNames(tmp_.path()), (std::set<std::string>{"a.txt", "b.txt", "emptydir", "fulldir", "srcdir"}));
}

TEST_P(HostMove, MovesFilesDirectoriesAndLinks) {
  tmp_.MakeFile("file", "data");
  tmp_.MakeFile("dir/child", "child");
  // The link's target is relative; read_symlink below checks that the link itself was moved, not
  // the file it points to.
  fs::create_symlink("file", tmp_.path() / "link");
  tmp_.MakeDir("other");
  EXPECT_EQ(host::MoveFile(dir_ + u"\\file", dir_ + u"\\renamed"), host::Error::None);
  // A directory moves into another folder under a new name, and its contents move with it.
  EXPECT_EQ(host::MoveFile(dir_ + u"\\dir", dir_ + u"\\other\\dir2"), host::Error::None);
  EXPECT_EQ(host::MoveFile(dir_ + u"\\link", dir_ + u"\\link2"), host::Error::None);
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "renamed"), "data");
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "other/dir2/child"), "child");
  EXPECT_TRUE(fs::is_symlink(tmp_.path() / "link2"));
  EXPECT_EQ(fs::read_symlink(tmp_.path() / "link2"), "file");
  EXPECT_EQ(RawNames(tmp_.path()), (std::set<std::string>{"renamed", "other", "link2"}));
}

TEST_P(HostMove, ANameMovedOntoItselfSucceedsAndNothingOnDiskChanges) {
  tmp_.MakeFile("file.txt", "data");
  tmp_.MakeDir("dir");
  fs::create_symlink("nowhere", tmp_.path() / "dangling");
  tmp_.MakeFile("odd\xFF:name", "odd");
  struct stat dirBefore {};
  // The parent's stat is kept so the end of the test can show that its modification time never
  // changed.
  ASSERT_EQ(lstat(tmp_.path().c_str(), &dirBefore), 0);
  // A dangling link and a name that is not UTF-8 but holds a colon are included, since following a
  // link or converting text would change them.
  for (const std::string name : {"file.txt", "dir", "dangling", "odd\xFF:name"}) {
    const fs::path p = tmp_.path() / name;
    struct stat before {}, after {};
    ASSERT_EQ(lstat(p.c_str(), &before), 0) << name;
    // NameToInternal maps the raw bytes to the same internal form a listing would give.
    const std::u16string internal = host::NameToInternal(name);
    EXPECT_EQ(host::MoveFile(dir_ + u"\\" + internal, dir_ + u"\\" + internal), host::Error::None) << name;
    host::DirectoryRenamer renamer(dir_);
    EXPECT_EQ(renamer.Rename(internal, internal), host::Error::None) << name;
    ASSERT_EQ(lstat(p.c_str(), &after), 0) << name;
    // A rename, even a refused one that got as far as the disk, would move the change time.
    EXPECT_EQ(after.st_ino, before.st_ino) << name;
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec) << name;
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec) << name;
  }
  struct stat dirAfter {};
  ASSERT_EQ(lstat(tmp_.path().c_str(), &dirAfter), 0);
  // An unchanged parent mtime means no entry was added or removed, not even for a moment.
  EXPECT_EQ(dirAfter.st_mtim.tv_nsec, dirBefore.st_mtim.tv_nsec);
  EXPECT_EQ(RawNames(tmp_.path()), (std::set<std::string>{"file.txt", "dir", "dangling", "odd\xFF:name"}));
  // Onto itself or not, a missing entry is missing.
  EXPECT_EQ(host::MoveFile(dir_ + u"\\gone", dir_ + u"\\gone"), host::Error::NotFound);
  EXPECT_EQ(host::DirectoryRenamer(dir_).Rename(u"gone", u"gone"), host::Error::NotFound);
}

TEST_P(HostMove, ReportsMissingSourcesAndUnreachablePaths) {
  EXPECT_EQ(host::MoveFile(dir_ + u"\\missing", dir_ + u"\\x"), host::Error::NotFound);
  // With the source missing and the target on an unknown drive, the result is PathNotFound, not
  // NotFound.
  EXPECT_EQ(host::MoveFile(dir_ + u"\\missing", u"Q:\\x"), host::Error::PathNotFound);
  EXPECT_EQ(host::MoveFile(u"\\\\srv\\share\\a", dir_ + u"\\x"), host::Error::PathNotFound);
  EXPECT_TRUE(RawNames(tmp_.path()).empty());
}

TEST_P(HostMove, StrangeNamesRenameAndComeBackByteForByte) {
  // Names with bytes that are not UTF-8, characters Windows forbids, and multibyte UTF-8; each
  // file holds its own name so a swap would show.
  const std::string names[] = {"bad\xFF\xFE", "a\\b:c", "q?*<>|\"", "\xEF\x81\x9C" "spelled", "\xC3\xA9t\xC3\xA9"};
  for (const auto& n : names) tmp_.MakeFile(n, n);
  host::DirectoryRenamer renamer(dir_);
  ASSERT_TRUE(renamer.ok());
  // Through the listing's own names, as the rename engine gets them.
  for (const auto& n : names) {
    const std::u16string internal = host::NameToInternal(n);
    // Each name goes to a .tmp copy of itself and then back, through the internal form.
    ASSERT_EQ(renamer.Rename(internal, internal + u".tmp"), host::Error::None) << n;
  }
  for (const auto& n : names) {
    const std::u16string internal = host::NameToInternal(n);
    ASSERT_EQ(renamer.Rename(internal + u".tmp", internal), host::Error::None) << n;
    EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / n), n);
  }
  EXPECT_EQ(RawNames(tmp_.path()), std::set<std::string>(std::begin(names), std::end(names)));
}

TEST_P(HostMove, RenamerRefusesWhatIsNotAName) {
  tmp_.MakeFile("a", "x");
  tmp_.MakeDir("sub");
  host::DirectoryRenamer renamer(dir_);
  // Empty, "." and "..", either separator, and an embedded NUL; the length 3 keeps the NUL inside
  // the string.
  const std::u16string bad[] = {u"", u".", u"..", u"sub/a", u"sub\\a", std::u16string(u"a\0b", 3)};
  for (const auto& b : bad) {
    EXPECT_EQ(renamer.Rename(u"a", b), host::Error::InvalidName) << host::Utf16ToUtf8(b);
    EXPECT_EQ(renamer.Rename(b, u"c"), host::Error::InvalidName) << host::Utf16ToUtf8(b);
  }
  EXPECT_EQ(RawNames(tmp_.path()), (std::set<std::string>{"a", "sub"}));
  EXPECT_TRUE(fs::is_empty(tmp_.path() / "sub"));
  // The constructor reports PathNotFound for a missing directory, and Rename on such a renamer
  // does not succeed.
  EXPECT_EQ(host::DirectoryRenamer(dir_ + u"\\missing").error(), host::Error::PathNotFound);
  host::DirectoryRenamer missing(dir_ + u"\\missing");
  EXPECT_NE(missing.Rename(u"a", u"b"), host::Error::None);
}

TEST_P(HostMove, CaseOnlyRenameOnACaseSensitiveFileSystem) {
  tmp_.MakeFile("photo.jpg", "p");
  host::DirectoryRenamer renamer(dir_);
  // A change of case alone is a real rename on a case-sensitive file system.
  EXPECT_EQ(renamer.Rename(u"photo.jpg", u"PHOTO.JPG"), host::Error::None);
  EXPECT_EQ(RawNames(tmp_.path()), (std::set<std::string>{"PHOTO.JPG"}));
  tmp_.MakeFile("photo.jpg", "other");
  // Once both spellings exist as separate files, Rename refuses rather than overwrite "other".
  EXPECT_EQ(renamer.Rename(u"PHOTO.JPG", u"photo.jpg"), host::Error::Exists);
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "photo.jpg"), "other");
  EXPECT_EQ(testenv::ReadFileBytes(tmp_.path() / "PHOTO.JPG"), "p");
}

TEST_P(HostMove, TwoNamesOfOneFileThatDifferInCaseAreBothKept) {
  // Two hard links whose names differ only in case look, to the mover, like one
  // entry on a case-insensitive file system: the detour through a temporary
  // name must fail cleanly and put everything back.
  tmp_.MakeFile("abc", "same");
  // A second hard link to the same file, its name differing only in case.
  ASSERT_EQ(link((tmp_.path() / "abc").c_str(), (tmp_.path() / "ABC").c_str()), 0);
  host::DirectoryRenamer renamer(dir_);
  EXPECT_EQ(renamer.Rename(u"abc", u"ABC"), host::Error::Exists);
  EXPECT_EQ(RawNames(tmp_.path()), (std::set<std::string>{"abc", "ABC"}));
}

// Names the two instances "NoReplaceFlag" and "Fallback" after the parameter.
INSTANTIATE_TEST_SUITE_P(Modes, HostMove, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Fallback" : "NoReplaceFlag"; });

TEST(HostMoveDevices, MoveAcrossVolumesIsNotSameDevice) {
  testenv::TempDir tmp;
  // /dev/shm serves as a second volume; the test is skipped when it is on the same device or
  // cannot be written.
  const fs::path other = "/dev/shm";
  struct stat a {}, b {};
  if (stat(tmp.path().c_str(), &a) != 0 || stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev ||
      access(other.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable volume";
  tmp.MakeFile("f", "x");
  // The pid in the name keeps parallel runs from colliding.
  const fs::path target = other / ("tavirune-move-" + std::to_string(getpid()));
  EXPECT_EQ(host::MoveFile(Internal(tmp.path() / "f"), Internal(target)), host::Error::NotSameDevice);
  // 17 goes with NotSameDevice; the source stays and no target is created.
  EXPECT_EQ(host::LastErrorCode(), 17u);
  EXPECT_TRUE(fs::exists(tmp.path() / "f"));
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
