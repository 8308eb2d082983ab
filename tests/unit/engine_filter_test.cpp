// SPDX-License-Identifier: GPL-3.0-or-later
// Filter texts, the pattern lists they become, and which directory entries
// a pattern list admits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browse/CandidateSource.h"
#include "browse/FilterPatterns.h"
#include "foundation/Message.h"
#include "host/HostTypes.h"
#include "host/Paths.h"
#include "support/TestEnv.h"

namespace {

// One filter text as typed and the exact pattern list BuildPatternList must return for it.
struct PatternListCase {
  std::u16string filter;
  std::u16string expected;
};

// Each item of the filter gets "*." in front of it, "*" alone becomes "*.*", and the letters keep
// their case. For example, "htm;html" splits at ";" into "htm" and "html", which gives
// "*.htm;*.html".
TEST(FilterPatternList, FilterTextsBecomePatternLists) {
  const PatternListCase cases[] = {
      {u"*", u"*.*"},
      {u"htm;html", u"*.htm;*.html"},
      {u"txt", u"*.txt"},
      {u"htm;html;", u"*.htm;*.html"},  // one trailing ";" is ignored
      {u"htm;;html", u"*.htm;*.;*.html"},  // an empty item stays an item
      {u"HTM", u"*.HTM"},
      {u"*;txt", u"*.*;*.txt"},
  };
  // ASSERT ends the test at the first filter that does not build, because dereferencing an empty
  // result would be undefined. Each message names the filter in UTF-8.
  for (const auto& c : cases) {
    auto built = filter::BuildPatternList(c.filter);
    ASSERT_TRUE(built.has_value()) << ToUtf8(c.filter);
    EXPECT_EQ(*built, c.expected) << ToUtf8(c.filter);
  }
}

// An empty filter gives no list. A filter of 2048 code units is still accepted, and one of 2049 is
// refused.
TEST(FilterPatternList, LengthLimits) {
  EXPECT_FALSE(filter::BuildPatternList(u"").has_value());
  EXPECT_TRUE(filter::BuildPatternList(std::u16string(2048, u'a')).has_value());
  EXPECT_FALSE(filter::BuildPatternList(std::u16string(2049, u'a')).has_value());
}

// One pattern list, one entry name, and whether a set built from that list must admit the name.
struct AdmitCase {
  std::u16string patterns;
  std::u16string name;
  bool admitted;
};

// Only the text after the last dot is matched against what follows "*." in each item, with letters
// ignoring case. So "x.htm.bak" ends in "bak" and is refused by "*.htm". A name with no dot is
// admitted only by an item that admits everything, such as "*.*".
TEST(PatternSetAdmits, NamesByPattern) {
  const AdmitCase cases[] = {
      {u"*.*", u"README", true},
      {u"*.*", u"a.txt", true},
      {u"*.htm;*.html", u"a.htm", true},
      {u"*.htm;*.html", u"b.html", true},
      {u"*.htm;*.html", u"c.shtml", false},
      {u"*.htm;*.html", u"noext", false},
      {u"*.htm", u"b.html", false},          // only the real extension counts
      {u"*.htm", u"x.HTM", true},            // letters ignore case
      {u"*.HTM", u"x.htm", true},
      {u"*.htm", u"x.htm.bak", false},       // the last dot decides
      {u"*.gz", u"archive.tar.gz", true},
      {u"*.h?m", u"a.htm", true},
      {u"*.h?m", u"a.hxm", true},
      {u"*.h?m", u"a.hm", false},            // "?" needs a character: same length as the item
      {u"*.h?m", u"a.html", false},
      {u"*.h?m", u"ab.h.m", false},
      {u"*.t*", u"a.txt", true},             // "*" further on: the wildcard rules decide
      {u"*.t*", u"a.t", true},
      {u"*.t*", u"a.doc", false},
      {u"*.t*", u"tfile", false},            // needs a dot
      {u"*.;*.txt", u"a.txt", true},         // the empty item admits nothing, the others still work
      {u"*.;*.txt", u"a.", false},
      {u"*.;*.txt", u"noext", false},
      {u"*.txt;*.*", u"noext", true},        // an admit-all pattern takes everything
      {u"*.txt;*.*;*.doc", u"a.png", true},
  };
  for (const auto& c : cases) {
    // False means the set is not in directory mode, so the patterns apply. A new set is built for
    // each case, so no state carries over between cases.
    PatternSet set(c.patterns, false);
    EXPECT_EQ(set.Admits(c.name), c.admitted) << ToUtf8(c.patterns) << " / " << ToUtf8(c.name);
  }
}

// With directory mode on, the "*.htm" list is ignored, so even a name with no extension is
// admitted.
TEST(PatternSetAdmits, DirectoryModeIgnoresPatterns) {
  PatternSet set(u"*.htm", true);
  EXPECT_TRUE(set.AdmitsAll());
  EXPECT_TRUE(set.Admits(u"folder"));
}

// Each test gets its own temporary directory. List returns the names in the order ListCandidates
// produced them, so each expectation checks the order as well as the entries.
class CandidateListing : public ::testing::Test {
protected:
  // EXPECT is used here because ASSERT cannot appear in a function that returns a value. A failed
  // listing shows up as an empty or short name list.
  std::vector<std::string> List(const CandidateFilter& f) {
    std::vector<Candidate> out;
    EXPECT_TRUE(ListCandidates(host::PathToInternal(dir.path().string()), f, out));
    std::vector<std::string> names;
    for (const auto& c : out) names.push_back(ToUtf8(c.name));
    return names;
  }
  testenv::TempDir dir;
};

TEST_F(CandidateListing, FilesInNameOrderIgnoringCase) {
  // "sub/inner.txt" also creates the directory "sub", which a file listing leaves out.
  for (const char* n : {"b.txt", "A.txt", "c.TXT", "aB.txt", "a_x.txt", "Zed", "sub/inner.txt"}) dir.MakeFile(n, "x");
  // A default filter has no pattern list and no exclusions, so every regular file is listed.
  CandidateFilter all;
  // Letters fold to lower case, so "_" sorts before "B"; the sub-directory is no file.
  EXPECT_EQ(List(all), (std::vector<std::string>{"A.txt", "a_x.txt", "aB.txt", "b.txt", "c.TXT", "Zed"}));
  // "*.txt" still admits "c.TXT" because letters ignore case, and it drops "Zed", which has no
  // dot.
  CandidateFilter txt;
  txt.patternList = u"*.txt";
  EXPECT_EQ(List(txt), (std::vector<std::string>{"A.txt", "a_x.txt", "aB.txt", "b.txt", "c.TXT"}));
}

// "c.shtml" ends in "shtml", which neither item matches. Writing the filter in capitals changes
// nothing.
TEST_F(CandidateListing, HtmFilterKeepsRealExtensions) {
  for (const char* n : {"a.htm", "b.html", "c.shtml", "noext"}) dir.MakeFile(n);
  CandidateFilter f;
  f.patternList = *filter::BuildPatternList(u"htm;html");
  EXPECT_EQ(List(f), (std::vector<std::string>{"a.htm", "b.html"}));
  f.patternList = *filter::BuildPatternList(u"HTM;HTML");
  EXPECT_EQ(List(f), (std::vector<std::string>{"a.htm", "b.html"}));
}

// "page.htm" matches all three items, including the repeated one, yet it must appear only once.
TEST_F(CandidateListing, EntryAdmittedByTwoPatternsIsListedOnce) {
  dir.MakeFile("page.htm");
  CandidateFilter f;
  f.patternList = u"*.htm;*.h?m;*.htm";
  EXPECT_EQ(List(f), (std::vector<std::string>{"page.htm"}));
}

// In directory mode only sub-directories are listed. ".hidden" sorts first because "." comes
// before every letter, and "Alpha" comes before "beta" because letters are compared ignoring case.
TEST_F(CandidateListing, DirectoryModeListsSubdirectoriesOnly) {
  dir.MakeDir("beta");
  dir.MakeDir("Alpha");
  dir.MakeDir(".hidden");
  dir.MakeFile("file.txt");
  CandidateFilter f;
  f.directoryMode = true;
  f.patternList = u"*.txt";  // ignored in directory mode
  EXPECT_EQ(List(f), (std::vector<std::string>{".hidden", "Alpha", "beta"}));
  f.excludeHidden = true;
  EXPECT_EQ(List(f), (std::vector<std::string>{"Alpha", "beta"}));
}

// Removing owner_write makes "locked" read-only. The switches are set one after another and never
// cleared, so each listing applies all the exclusions set so far.
TEST_F(CandidateListing, ExclusionSwitches) {
  dir.MakeFile(".dotfile");
  dir.MakeFile("plain");
  auto ro = dir.MakeFile("locked");
  std::filesystem::permissions(ro, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  CandidateFilter f;
  EXPECT_EQ(List(f), (std::vector<std::string>{".dotfile", "locked", "plain"}));
  f.excludeHidden = true;
  EXPECT_EQ(List(f), (std::vector<std::string>{"locked", "plain"}));
  f.excludeReadOnly = true;
  EXPECT_EQ(List(f), (std::vector<std::string>{"plain"}));
}

// A link counts as whatever it leads to: "filelink.txt" is a file and "dirlink" is a directory.
// The named pipe is listed among the files until excludeSystem is set.
TEST_F(CandidateListing, LinksFollowWhatTheyLeadTo) {
  dir.MakeDir("realdir");
  dir.MakeFile("real.txt");
  std::filesystem::create_directory_symlink(dir.path() / "realdir", dir.path() / "dirlink");
  std::filesystem::create_symlink(dir.path() / "real.txt", dir.path() / "filelink.txt");
  // mkfifo returns 0 on success. ASSERT stops the test if no pipe can be made, because the later
  // expectations include it.
  ASSERT_EQ(mkfifo((dir.path() / "pipe.txt").c_str(), 0600), 0);
  CandidateFilter files;
  EXPECT_EQ(List(files), (std::vector<std::string>{"filelink.txt", "pipe.txt", "real.txt"}));
  files.excludeSystem = true;  // a named pipe is a system entry
  EXPECT_EQ(List(files), (std::vector<std::string>{"filelink.txt", "real.txt"}));
  CandidateFilter dirs;
  dirs.directoryMode = true;
  EXPECT_EQ(List(dirs), (std::vector<std::string>{"dirlink", "realdir"}));
}

// Leaving out size and time must not change which entries are listed, also
// when an exclusion asks for the read-only bit the short listing lacks.
TEST_F(CandidateListing, ListingWithoutDetailsKeepsTheSameEntries) {
  dir.MakeFile(".dotfile");
  dir.MakeFile("plain.txt", "hello");
  dir.MakeDir("folder");
  dir.MakeDir(".dotfolder");
  auto ro = dir.MakeFile("locked.txt");
  std::filesystem::permissions(ro, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  // Removing owner_write from "lockeddir" makes it the one read-only directory, which only the "no
  // read-only dirs" case drops.
  dir.MakeDir("lockeddir");
  std::filesystem::permissions(dir.path() / "lockeddir", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  std::filesystem::create_directory_symlink(dir.path() / "folder", dir.path() / "dirlink");
  std::filesystem::create_symlink(dir.path() / "plain.txt", dir.path() / "filelink.txt");
  ASSERT_EQ(mkfifo((dir.path() / "pipe.txt").c_str(), 0600), 0);
  // A label for the failure message, the four filter switches, and the names that must come back.
  struct Case {
    const char* what;
    bool directoryMode, hidden, system, readOnly;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"all files", false, false, false, false, {".dotfile", "filelink.txt", "locked.txt", "pipe.txt", "plain.txt"}},
      {"no hidden", false, true, false, false, {"filelink.txt", "locked.txt", "pipe.txt", "plain.txt"}},
      {"no system", false, false, true, false, {".dotfile", "filelink.txt", "locked.txt", "plain.txt"}},
      {"no read-only", false, false, false, true, {".dotfile", "filelink.txt", "pipe.txt", "plain.txt"}},
      {"all dirs", true, false, false, false, {".dotfolder", "dirlink", "folder", "lockeddir"}},
      {"no hidden dirs", true, true, false, false, {"dirlink", "folder", "lockeddir"}},
      {"no read-only dirs", true, false, false, true, {".dotfolder", "dirlink", "folder"}},
  };
  for (const Case& c : cases) {
    // The same filter runs with details and without them, and both runs must give the same list.
    for (bool details : {true, false}) {
      CandidateFilter f;
      f.directoryMode = c.directoryMode;
      f.excludeHidden = c.hidden;
      f.excludeSystem = c.system;
      f.excludeReadOnly = c.readOnly;
      f.detailsNeeded = details;
      EXPECT_EQ(List(f), c.expected) << c.what << (details ? " with details" : " without details");
    }
    // Names only: the same entries in the same order.
    CandidateFilter f;
    f.directoryMode = c.directoryMode;
    f.excludeHidden = c.hidden;
    f.excludeSystem = c.system;
    f.excludeReadOnly = c.readOnly;
    f.detailsNeeded = false;
    // ListCandidateNames returns only names, as VrnStrW values. View gives their text for the
    // conversion below.
    std::vector<VrnStrW> names;
    ASSERT_TRUE(ListCandidateNames(host::PathToInternal(dir.path().string()), f, names));
    std::vector<std::string> got;
    for (const VrnStrW& n : names) got.push_back(ToUtf8(n.View()));
    EXPECT_EQ(got, c.expected) << c.what << " names only";
  }
  // Size is known only with details.
  for (bool details : {true, false}) {
    std::vector<Candidate> out;
    CandidateFilter f;
    f.detailsNeeded = details;
    ASSERT_TRUE(ListCandidates(host::PathToInternal(dir.path().string()), f, out));
    auto plain = std::find_if(out.begin(), out.end(), [](const Candidate& c) { return c.name == u"plain.txt"; });
    ASSERT_NE(plain, out.end());
    // "plain.txt" was written with "hello", which is 5 bytes. Without details, the size is left at
    // 0.
    EXPECT_EQ(plain->size, details ? 5u : 0u);
  }
}

// "gone" is never created. Each call must return false and overwrite the error, which is reset to
// None before each call so that a stale value cannot pass the test.
TEST(CandidateListingErrors, MissingDirectoryFails) {
  testenv::TempDir dir;
  std::vector<Candidate> out;
  host::Error e = host::Error::None;
  EXPECT_FALSE(ListCandidates(host::PathToInternal((dir.path() / "gone").string()), CandidateFilter{}, out, &e));
  EXPECT_NE(e, host::Error::None);
  std::vector<VrnStrW> names;
  e = host::Error::None;
  EXPECT_FALSE(ListCandidateNames(host::PathToInternal((dir.path() / "gone").string()), CandidateFilter{}, names, &e));
  EXPECT_NE(e, host::Error::None);
}

// The reading step is called once for each entry read, and returning false stops the reading. With
// stopAfter 1 the first call already returns false; with 3 the calls return true, true, false.
// Directory order is unspecified, so the names read are sorted before they are compared with the
// listing.
TEST(CandidateListingErrors, StoppedReadingKeepsWhatWasReadInOrder) {
  testenv::TempDir dir;
  for (auto n : {"d.txt", "B.txt", "a.txt", "c.txt", "e.txt", "F.txt"}) dir.MakeFile(n);
  for (int stopAfter : {1, 3}) {
    std::vector<Candidate> out;
    CandidateSteps steps;
    std::vector<std::u16string> read;
    steps.reading = [&](std::int64_t, std::u16string_view name) {
      read.emplace_back(name);
      return static_cast<int>(read.size()) < stopAfter;
    };
    // Stopping the reading is not a failure: the call still returns true and reports the stop
    // through steps.stopped.
    ASSERT_TRUE(ListCandidates(host::PathToInternal(dir.path().string()), CandidateFilter{}, out, nullptr, &steps));
    EXPECT_TRUE(steps.stopped) << stopAfter;
    EXPECT_EQ(read.size(), static_cast<std::size_t>(stopAfter));
    // The entries read, no other, sorted.
    std::sort(read.begin(), read.end(), CandidateNameLess);
    std::vector<std::u16string> listed;
    for (const Candidate& c : out) listed.push_back(c.name);
    EXPECT_EQ(listed, read) << stopAfter;
  }
  // Without a reading step nothing stops the reading, and all six files are listed.
  std::vector<Candidate> out;
  CandidateSteps steps;
  ASSERT_TRUE(ListCandidates(host::PathToInternal(dir.path().string()), CandidateFilter{}, out, nullptr, &steps));
  EXPECT_FALSE(steps.stopped);
  EXPECT_EQ(out.size(), 6u);
}

// The empty name sorts before any other, and a prefix sorts before the longer name. "a_" comes
// before "aB" because "B" compares as "b", and "_" is a smaller unit than "b".
TEST(CandidateOrder, ComparisonRules) {
  EXPECT_LT(CompareCandidateNames(u"", u"a"), 0);
  EXPECT_GT(CompareCandidateNames(u"a", u""), 0);
  EXPECT_EQ(CompareCandidateNames(u"ABC", u"abc"), 0);
  EXPECT_LT(CompareCandidateNames(u"ab", u"abc"), 0);
  EXPECT_LT(CompareCandidateNames(u"a_", u"aB"), 0);
  // Equal ignoring case: still one fixed order.
  EXPECT_NE(CandidateNameLess(u"ABC", u"abc"), CandidateNameLess(u"abc", u"ABC"));
}

// Long names sharing prefixes, differing early, late, by case only or by
// length, in both orders.
TEST(CandidateOrder, LongNamesCompareUnitByUnitIgnoringCase) {
  // Two names and the expected sign of comparing them: -1, 0 or 1.
  const struct {
    std::u16string_view a, b;
    int sign;
  } cases[] = {
      {u"file000099.dat", u"file000100.dat", -1},
      {u"IMG_00012.jpg", u"img_00013.JPG", -1},
      {u"ABCDEFGH1", u"abcdefgh1", 0},
      {u"abcdefghijkl", u"ABCDEFGHIJKL", 0},
      {u"abcdefgh", u"abcdefghij", -1},
      {u"abcd_fgh", u"abcdBfgh", -1},
      {u"abcdefgh_", u"abcdefghB", -1},
      {u"abcdefgh", u"abcdefgi", -1},
      {u"Xbcdefgh", u"abcdefgh", 1},
      {u"abcdefgH2", u"ABCDEFGh1", 1},
      {u"abcdefghijklmnop\u00E9", u"ABCDEFGHIJKLMNOP\u00C9", 1},
  };
  // CompareCandidateNames promises only a sign, so each result is reduced to -1, 0 or 1 before it
  // is compared.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) {
    const std::string shown = ToUtf8(c.a) + " / " + ToUtf8(c.b);
    EXPECT_EQ(sign(CompareCandidateNames(c.a, c.b)), c.sign) << shown;
    // Swapping the names must flip the sign, which checks that the comparison is antisymmetric.
    EXPECT_EQ(sign(CompareCandidateNames(c.b, c.a)), -c.sign) << shown;
    if (c.sign != 0) {
      EXPECT_EQ(CandidateNameLess(c.a, c.b), c.sign < 0) << shown;
    }
  }
}

}  // namespace
