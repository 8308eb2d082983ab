// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "host/Directory.h"
#include "host/FileIo.h"
#include "host/Names.h"
#include "host/Paths.h"
#include "support/RawNames.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Turns a host path into the internal UTF-16 form that every host:: call here takes; the tests
// then add components with backslashes, as in dir + u"\\five".
std::u16string Internal(const fs::path& p) { return host::PathToInternal(p.string()); }

using testenv::RawNames;

// Reads a whole listing into a map keyed by name, so the tests look entries up by name and never
// depend on the order the reader returns them in; a repeated name would keep only its last entry.
std::map<std::u16string, host::DirEntry> ListAll(const std::u16string& dir, std::u16string_view pattern = u"*",
                                                 host::EntryDetail detail = host::EntryDetail::Full) {
  std::map<std::u16string, host::DirEntry> out;
  host::DirectoryReader reader(dir, pattern, detail);
  // ok() only reports whether the open worked; the loop below still runs, so a failed open shows
  // up both here and in error().
  EXPECT_TRUE(reader.ok());
  // One DirEntry is reused for every entry; Next overwrites it and returns false at the end of the
  // listing or when it stops on a failure.
  host::DirEntry e;
  while (reader.Next(e)) out[e.name] = e;
  // None here tells a listing that ran to its end apart from one that stopped on a read failure,
  // since Next returns false in both cases.
  EXPECT_EQ(reader.error(), host::Error::None);
  return out;
}

// Each kind of POSIX entry gets its own attributes: a leading dot gives Hidden, no write bits give
// ReadOnly, a symlink gives ReparsePoint (with Directory when it points at a folder), and a FIFO
// gives System.
TEST(HostDirectory, ListsEveryNameWithAttributesSizeAndTime) {
  testenv::TempDir tmp;
  const fs::path dir = tmp.path();
  tmp.MakeFile("plain.txt", "hello");
  // These bytes are not UTF-8; the expected name below carries each stray byte as 0xDC00 plus its
  // value (0xFF becomes U+DCFF), so the raw name can be rebuilt exactly.
  tmp.MakeFile("bad\xFF\xFE name", "x");
  // Backslash and colon are legal in a POSIX name but are separators in internal paths, so the
  // expected name holds them as U+F05C and U+F03A.
  tmp.MakeFile("back\\slash:colon", "");
  tmp.MakeFile(".hidden", "");
  tmp.MakeFile("locked", "abc");
  // Mode 0444 clears every write bit, which the listing must report as ReadOnly while keeping
  // Archive.
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0444), 0);
  tmp.MakeDir("sub");
  fs::create_directory_symlink(dir / "sub", dir / "dirlink");
  fs::create_symlink(dir / "plain.txt", dir / "filelink");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  // 2020-01-01T00:00:00.5Z
  const timespec times[2] = {{1577836800, 500000000}, {1577836800, 500000000}};
  // Sets both the access and modification times, with half a second in nanoseconds, so the check
  // below on FILETIME ticks and local milliseconds sees a non-zero fraction.
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "plain.txt").c_str(), times, 0), 0);

  const auto entries = ListAll(Internal(dir));
  using namespace host::attr;
  // The expected sizes are the content lengths: 5 for "hello" and 1 for the single "x".
  // Directories, links and the FIFO expect 0.
  const struct {
    std::u16string name;
    std::uint32_t attributes;
    std::uint64_t size;
  } expected[] = {
      {u"plain.txt", Archive, 5},
      {u"bad\xDCFF\xDCFE name", Archive, 1},
      {u"back\uF05Cslash\uF03Acolon", Archive, 0},
      {u".hidden", Archive | Hidden, 0},
      {u"locked", Archive | ReadOnly, 3},
      {u"sub", Directory, 0},
      {u"dirlink", Directory | ReparsePoint, 0},
      {u"filelink", ReparsePoint, 0},
      {u"pipe", System, 0},
  };
  // An equal count, with each expected name found below, means the listing holds exactly these
  // nine names and nothing more.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (const auto& x : expected) {
    auto it = entries.find(x.name);
    // ASSERT stops the test at a missing name, before it->second is read; DisplayName makes the
    // internal name printable in the failure message.
    ASSERT_NE(it, entries.end()) << host::Utf16ToUtf8(host::DisplayName(x.name));
    EXPECT_EQ(it->second.attributes, x.attributes) << host::Utf16ToUtf8(host::DisplayName(x.name));
    EXPECT_EQ(it->second.size, x.size) << host::Utf16ToUtf8(host::DisplayName(x.name));
  }
  // FILETIME counts 100 ns ticks from an epoch 11644473600 seconds before the Unix one:
  // (1577836800 + 11644473600) * 10^7, plus 5,000,000 ticks for the extra 0.5 s.
  EXPECT_EQ(entries.at(u"plain.txt").lastWriteTime, (1577836800ULL + 11644473600ULL) * 10000000ULL + 5000000ULL);
  host::LocalTime local;
  // Converting to local time must keep the fraction: 5,000,000 ticks is 500 ms in any time zone.
  ASSERT_TRUE(host::FileTimeToLocalTime(entries.at(u"plain.txt").lastWriteTime, local));
  EXPECT_EQ(local.milliseconds, 500);
}

// A Kinds listing must agree with a Full one on every type bit; only ReadOnly, size and time are
// left out, and the test expects size and time to be zero.
TEST(HostDirectory, KindsListingTellsTheSameKindsAsTheFullOne) {
  testenv::TempDir tmp;
  const fs::path dir = tmp.path();
  tmp.MakeFile("plain.txt", "hello");
  tmp.MakeFile(".dotfile", "x");
  tmp.MakeFile("locked", "abc");
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0444), 0);
  tmp.MakeDir("sub");
  tmp.MakeDir(".dotdir");
  fs::create_directory_symlink(dir / "sub", dir / "dirlink");
  fs::create_symlink(dir / "plain.txt", dir / ".filelink");
  // The link's target does not exist, so its expected kind is ReparsePoint alone, without
  // Directory.
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);

  const std::u16string internal = Internal(dir);
  const auto full = ListAll(internal);
  const auto kinds = ListAll(internal, u"*", host::EntryDetail::Kinds);
  using namespace host::attr;
  // What the kinds listing leaves out: the read-only bit, size and time.
  const struct {
    std::u16string name;
    std::uint32_t kind;
  } expected[] = {
      {u"plain.txt", Archive},
      {u".dotfile", Archive | Hidden},
      {u"locked", Archive},
      {u"sub", Directory},
      {u".dotdir", Directory | Hidden},
      {u"dirlink", Directory | ReparsePoint},
      {u".filelink", ReparsePoint | Hidden},
      {u"dangling", ReparsePoint},
      {u"pipe", System},
  };
  ASSERT_EQ(kinds.size(), std::size(expected));
  ASSERT_EQ(full.size(), std::size(expected));
  for (const auto& x : expected) {
    const std::string shown = host::Utf16ToUtf8(x.name);
    ASSERT_TRUE(kinds.contains(x.name)) << shown;
    ASSERT_TRUE(full.contains(x.name)) << shown;
    const host::DirEntry& k = kinds.at(x.name);
    EXPECT_EQ(k.attributes, x.kind) << shown;
    // Kinds attributes must equal the Full ones with only ReadOnly cleared, so the two listings
    // agree on every other bit.
    EXPECT_EQ(k.attributes, full.at(x.name).attributes & ~ReadOnly) << shown;
    EXPECT_EQ(k.size, 0u) << shown;
    EXPECT_EQ(k.lastWriteTime, 0u) << shown;
  }
  // Shows that ReadOnly really is set in the full listing, so the masked comparison above does not
  // pass trivially for every entry.
  EXPECT_EQ(full.at(u"locked").attributes, Archive | ReadOnly);

  // A pattern filters a kinds listing as it does a full one.
  const auto txt = ListAll(internal, u"*.txt", host::EntryDetail::Kinds);
  // Only plain.txt ends in .txt; the links, the FIFO and the dot entries are all filtered out.
  ASSERT_EQ(txt.size(), 1u);
  EXPECT_EQ(txt.begin()->first, u"plain.txt");
}

// Patterns follow Windows wildcard rules: the extension matches without regard to case, "*."
// matches names with no dot, and "*.*" matches every name.
TEST(HostDirectory, PatternFiltersTheListing) {
  testenv::TempDir tmp;
  for (const char* n : {"a.txt", "b.TXT", "c.txt.bak", "README", "d.html"}) tmp.MakeFile(n);
  const std::u16string dir = Internal(tmp.path());
  auto names = [](const std::map<std::u16string, host::DirEntry>& m) {
    std::set<std::u16string> s;
    for (const auto& [k, v] : m) s.insert(k);
    return s;
  };
  // b.TXT matches because case is ignored; c.txt.bak does not, because the pattern's ".txt" has to
  // end the name.
  EXPECT_EQ(names(ListAll(dir, u"*.txt")), (std::set<std::u16string>{u"a.txt", u"b.TXT"}));
  // "*." matches only README, the one name with no extension.
  EXPECT_EQ(names(ListAll(dir, u"*.")), (std::set<std::u16string>{u"README"}));
  // "*.*" matches all five names, README included, even though it has no dot.
  EXPECT_EQ(ListAll(dir, u"*.*").size(), 5u);

  // e starts as Other, so the None check below proves that FindFiles wrote it.
  host::Error e = host::Error::Other;
  // This form of FindFiles takes the directory and the pattern in one path, and treats the last
  // component as the pattern.
  EXPECT_EQ(host::FindFiles(dir + u"\\*.htm*", &e).size(), 1u);
  EXPECT_EQ(e, host::Error::None);
  // When the folder exists but nothing matches, the result is an empty vector with NotFound; a
  // missing folder gives PathNotFound instead.
  EXPECT_TRUE(host::FindFiles(dir + u"\\*.zip", &e).empty());
  EXPECT_EQ(e, host::Error::NotFound);
  // A plain name is looked up as written.
  const auto one = host::FindFiles(dir + u"\\README", &e);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, u"README");
  EXPECT_TRUE(host::FindFiles(dir + u"\\missing.txt", &e).empty());
  EXPECT_EQ(e, host::Error::NotFound);
  EXPECT_TRUE(host::FindFiles(dir + u"\\nodir\\*.*", &e).empty());
  EXPECT_EQ(e, host::Error::PathNotFound);
  // A UNC path with a server and share also gives PathNotFound here.
  EXPECT_TRUE(host::FindFiles(u"\\\\server\\share\\*.*", &e).empty());
  EXPECT_EQ(e, host::Error::PathNotFound);
}

// A missing folder, a regular file and an unknown drive letter all fail with PathNotFound, and a
// reader that failed to open just returns false from Next.
TEST(HostDirectory, ReaderReportsWhyItCannotOpen) {
  testenv::TempDir tmp;
  tmp.MakeFile("file");
  const std::u16string dir = Internal(tmp.path());
  EXPECT_EQ(host::DirectoryReader(dir + u"\\missing").error(), host::Error::PathNotFound);
  // Naming a regular file where a directory is expected gives the same PathNotFound, not its own
  // error.
  EXPECT_EQ(host::DirectoryReader(dir + u"\\file").error(), host::Error::PathNotFound);
  EXPECT_EQ(host::DirectoryReader(u"Q:\\").error(), host::Error::PathNotFound);
  host::DirectoryReader empty(dir + u"\\missing");
  host::DirEntry e;
  EXPECT_FALSE(empty.Next(e));
}

TEST(HostDirectory, ListsAHundredThousandEntries) {
  testenv::TempDir tmp;
  const int count = 100000;
  // All the files are created relative to a single directory descriptor, which is closed after the
  // loop.
  const int dirFd = open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dirFd, 0);
  char name[32];
  for (int i = 0; i < count; ++i) {
    // Gives names f000000.dat to f099999.txt; every tenth index gets .dat, which makes 10000 .dat
    // files.
    snprintf(name, sizeof name, "f%06d.%s", i, i % 10 == 0 ? "dat" : "txt");
    const int fd = openat(dirFd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  close(dirFd);
  const std::u16string dir = Internal(tmp.path());
  host::DirectoryReader reader(dir);
  host::DirEntry e;
  int seen = 0;
  std::set<std::u16string> unique;
  while (reader.Next(e)) {
    ++seen;
    // Samples every 997th entry: 100000 / 997 = 100 in integer division, so 100 distinct names
    // show that the sampled entries are not repeats.
    if (seen % 997 == 0) unique.insert(e.name);
    // Each entry is a new, empty regular file with no leading dot, so Archive is its only
    // attribute.
    ASSERT_EQ(e.attributes, host::attr::Archive);
  }
  EXPECT_EQ(reader.error(), host::Error::None);
  EXPECT_EQ(seen, count);
  EXPECT_EQ(unique.size(), static_cast<std::size_t>(count / 997));
  // This overload takes the directory and the pattern separately: 100000 / 10 = 10000 .dat names.
  EXPECT_EQ(host::FindFiles(dir, u"*.dat").size(), static_cast<std::size_t>(count / 10));
}

TEST(HostDirectory, EntryQueries) {
  testenv::TempDir tmp;
  tmp.MakeFile("five", "12345");
  tmp.MakeDir("dir");
  const std::u16string dir = Internal(tmp.path());
  EXPECT_TRUE(host::Exists(dir + u"\\five"));
  EXPECT_FALSE(host::IsDirectory(dir + u"\\five"));
  EXPECT_TRUE(host::IsDirectory(dir + u"\\dir"));
  EXPECT_TRUE(host::IsDirectory(u"C:\\"));
  EXPECT_EQ(host::FileSize(dir + u"\\five"), 5u);
  // A directory has no file size: the optional is empty rather than 0.
  EXPECT_FALSE(host::FileSize(dir + u"\\dir").has_value());
  // A missing entry gives attr::Invalid and sets LastErrorCode to 2; an unknown drive below sets
  // it to 3, the same split as NotFound versus PathNotFound.
  EXPECT_EQ(host::GetFileAttributes(dir + u"\\nothing"), host::attr::Invalid);
  EXPECT_EQ(host::LastErrorCode(), 2u);
  EXPECT_FALSE(host::Exists(u"Q:\\x"));
  EXPECT_EQ(host::LastErrorCode(), 3u);
  host::DirEntry e;
  // QueryEntry fills in the last component alone as the name, not the full path.
  ASSERT_TRUE(host::QueryEntry(dir + u"\\five", e));
  EXPECT_EQ(e.name, u"five");
  EXPECT_EQ(e.size, 5u);
}

TEST(HostDirectory, CreateDirectoryReportsTakenAndMissingParents) {
  testenv::TempDir tmp;
  const std::u16string dir = Internal(tmp.path());
  // U+F03A in the internal name becomes a real colon on disk, which the next line checks as
  // "new:one".
  EXPECT_EQ(host::CreateDirectory(dir + u"\\new\uF03Aone"), host::Error::None);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "new:one"));
  // Creating the same name again returns Exists, and LastErrorCode then reads 183.
  EXPECT_EQ(host::CreateDirectory(dir + u"\\new\uF03Aone"), host::Error::Exists);
  EXPECT_EQ(host::LastErrorCode(), 183u);
  // Only the last component is created, so a missing parent gives PathNotFound.
  EXPECT_EQ(host::CreateDirectory(dir + u"\\no\\such"), host::Error::PathNotFound);
  EXPECT_EQ(host::CreateDirectory(u"Q:\\x"), host::Error::PathNotFound);
}

TEST(HostFileIo, WritesWholeFilesAndReadsThemBack) {
  testenv::TempDir tmp;
  const std::u16string file = Internal(tmp.path()) + u"\\settings\uF03A.ini";
  // The length 8 is passed explicitly so the embedded NUL and the bytes after it stay in the
  // string.
  const std::string bytes("v0349\0\x01\xFF", 8);
  ASSERT_EQ(host::WriteFileBytes(file, bytes), host::Error::None);
  EXPECT_EQ(testenv::ReadFileBytes(tmp.path() / "settings:.ini"), bytes);
  // The mode is changed between the two writes so the check below can show that a rewrite keeps
  // it.
  ASSERT_EQ(chmod((tmp.path() / "settings:.ini").c_str(), 0640), 0);
  ASSERT_EQ(host::WriteFileBytes(file, "new"), host::Error::None);
  struct stat st {};
  ASSERT_EQ(stat((tmp.path() / "settings:.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing else is left in the directory.
  EXPECT_EQ(RawNames(tmp.path()), (std::set<std::string>{"settings:.ini"}));

  std::string read;
  ASSERT_EQ(host::ReadFileBytes(file, read), host::Error::None);
  EXPECT_EQ(read, "new");
  // The third argument caps the bytes read: a cap of 2 on "new" gives "ne".
  ASSERT_EQ(host::ReadFileBytes(file, read, 2), host::Error::None);
  EXPECT_EQ(read, "ne");
  EXPECT_EQ(host::ReadFileBytes(file + u"x", read), host::Error::NotFound);
  // Reading a directory gives AccessDenied, not NotFound.
  EXPECT_EQ(host::ReadFileBytes(Internal(tmp.path()), read), host::Error::AccessDenied);
  EXPECT_EQ(host::CheckReadable(file), host::Error::None);
  EXPECT_EQ(host::CheckReadable(file + u"x"), host::Error::NotFound);
  // A missing parent folder gives NotFound for a write, where CreateDirectory gives PathNotFound
  // for the same case.
  EXPECT_EQ(host::WriteFileBytes(Internal(tmp.path()) + u"\\no\\file", "x"), host::Error::NotFound);
}

// A file the user names (a colour file to import, a list to load) is read
// only when it is a regular file, reached through a link or not; a FIFO with
// no writer, a device or a directory is refused at once, without waiting
// and without reading.
TEST(HostFileIo, UserNamedFilesMustBeRegularAndNeverBlock) {
  testenv::TempDir tmp;
  const fs::path regular = tmp.MakeFile("colours.tvc", "scheme");
  const fs::path fifo = tmp.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(regular, tmp.path() / "link");
  fs::create_symlink(fifo, tmp.path() / "link-to-fifo");
  const struct {
    fs::path path;
    host::Error expected;
    std::string bytes;
  } cases[] = {
      {regular, host::Error::None, "scheme"},
      {tmp.path() / "link", host::Error::None, "scheme"},
      {fifo, host::Error::AccessDenied, ""},
      {tmp.path() / "link-to-fifo", host::Error::AccessDenied, ""},
      {"/dev/zero", host::Error::AccessDenied, ""},
      {"/dev/null", host::Error::AccessDenied, ""},
      {tmp.path(), host::Error::AccessDenied, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // read starts as "old", so each refused case shows the buffer is emptied rather than left as
    // it was.
    std::string read = "old";
    // The FIFO has no writer, so opening it for reading in the usual blocking way would hang; the
    // test only finishes if the read is refused at once.
    EXPECT_EQ(host::ReadFileBytes(Internal(c.path), read), c.expected);
    EXPECT_EQ(read, c.bytes);
  }
}

}  // namespace
