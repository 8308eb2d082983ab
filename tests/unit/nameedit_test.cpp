// SPDX-License-Identifier: GPL-3.0-or-later
// New names edited as text: lines, counts and the lines that are refused.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <string>
#include <vector>

#include "rename/NameEdit.h"

namespace {

// A line feed ends a line rather than separating two: "a\n" gives one line, "\n" one empty line
// and "" none, while spaces, tabs and dashes inside a line are kept as they are.
TEST(NameEdit, LinesSplitAtLineFeedsAndAFinalLineFeedEndsTheLastLine) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\n", {u"a"}},
      {u"a\nb", {u"a", u"b"}},
      {u"a\nb\n", {u"a", u"b"}},
      {u"a\n\nb", {u"a", u"", u"b"}},
      {u"a\n\n", {u"a", u""}},
      {u"\n", {u""}},
      {u" lead\t-dash \n", {u" lead\t-dash "}},
  };
  for (const auto& c : cases) {
    // The returned views are copied into owned strings so the whole list compares directly with
    // the expected vector.
    std::vector<std::u16string_view> got = nameedit::SplitLines(c.text);
    std::vector<std::u16string> lines(got.begin(), got.end());
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(NameEdit, CountMismatchNamesTheFirstMissingOrExtraLine) {
  EXPECT_EQ(nameedit::CountProblem(3, 3), u"");
  EXPECT_EQ(nameedit::CountProblem(4, 3), u"Line 4: one line too many; there are 3 name(s), one per line.");
  EXPECT_EQ(nameedit::CountProblem(2, 3), u"Line 3: missing; there are 3 name(s), one per line.");
  EXPECT_EQ(nameedit::CountProblem(0, 1), u"Line 1: missing; there are 1 name(s), one per line.");
}

// LineProblem puts the given line number in front of each message, and an empty result means the
// line is accepted; only "." and ".." exactly are refused, so "..hidden" passes.
TEST(NameEdit, LineProblems) {
  const struct {
    std::u16string name;
    std::u16string problem;
  } cases[] = {
      {u"photo 1.jpg", u""},
      {u"-leading dash", u""},
      {u"..hidden", u""},
      {u"", u"Line 7: the new name is empty."},
      {u".", u"Line 7: \".\" and \"..\" cannot be names."},
      {u"..", u"Line 7: \".\" and \"..\" cannot be names."},
      {u"a\tb", u"Line 7: a name cannot hold control characters (a tab, an escape and the like)."},
      {u"esc\x1b[0m", u"Line 7: a name cannot hold control characters (a tab, an escape and the like)."},
      {u"a\uF03Ab", u"Line 7: a name cannot hold any of the characters \\ / : * ? \" < > |"},
  };
  for (const auto& c : cases) EXPECT_EQ(nameedit::LineProblem(7, c.name), c.problem) << std::string(c.name.begin(), c.name.end());
  // Each of the nine reserved characters is tried alone between two letters, and its code is
  // printed if it fails.
  for (char16_t bad : std::u16string(u"\\/:*?\"<>|")) {
    const std::u16string name = std::u16string(u"a") + bad + u"b";
    EXPECT_EQ(nameedit::LineProblem(2, name), u"Line 2: a name cannot hold any of the characters \\ / : * ? \" < > |")
        << static_cast<int>(bad);
  }
}

// Characters the entry's own name holds may stay; only those an edit adds
// are refused.
TEST(NameEdit, KeptCharactersOfTheOldNameAreAccepted) {
  const std::u16string reserved = u"Line 3: a name cannot hold any of the characters \\ / : * ? \" < > |";
  const std::u16string control = u"Line 3: a name cannot hold control characters (a tab, an escape and the like).";
  const struct {
    std::u16string name, oldName, problem;
  } cases[] = {
      {u"a:b 2.txt", u"a:b.txt", u""},
      {u"b:a.txt", u"a:b.txt", u""},
      {u"a:b:c.txt", u"a:b.txt", reserved},
      {u"a?b.txt", u"a:b.txt", reserved},
      {u"tab\there 2", u"tab\there", u""},
      {u"tab\t\there", u"tab\there", control},
      {u"esc\x1b", u"plain", control},
  };
  // With the old name given, a reserved or control character passes only as often as the old name
  // holds it: "b:a.txt" keeps the single colon of "a:b.txt", but "a:b:c.txt" adds a second colon
  // and "tab\t\there" a second tab.
  for (const auto& c : cases)
    EXPECT_EQ(nameedit::LineProblem(3, c.name, c.oldName), c.problem) << std::string(c.name.begin(), c.name.end());
}

// Every order OrderRenames gives can be carried out one rename at a time
// without ever renaming onto a name in use, and ends with every entry
// under its new name.
TEST(NameEdit, RenamesAreOrderedAroundChainsAndCycles) {
  using Renames = std::vector<std::pair<std::u16string, std::u16string>>;
  // The cases expect one temporary step per cycle, a swap or a rotation, and none for chains, so
  // the mixed case needs 2.
  const struct {
    const char* what;
    Renames renames;
    std::size_t temporaries;
  } cases[] = {
      {"independent", {{u"a", u"x"}, {u"b", u"y"}}, 0},
      {"chain", {{u"a", u"b"}, {u"b", u"c"}, {u"c", u"d"}}, 0},
      {"swap", {{u"a", u"b"}, {u"b", u"a"}}, 1},
      {"rotation", {{u"a", u"b"}, {u"b", u"c"}, {u"c", u"a"}}, 1},
      {"a chain, a rotation and a swap",
       {{u"t", u"s"}, {u"a", u"b"}, {u"u", u"t"}, {u"b", u"c"}, {u"x", u"y"}, {u"c", u"a"}, {u"y", u"x"}},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::u16string> disk;
    for (const auto& r : c.renames) disk.insert(r.first);
    int made = 0;
    // The generator hands out "~tmp0", "~tmp1" and so on and counts each call in made.
    const std::vector<nameedit::Step> steps =
        nameedit::OrderRenames(c.renames, [&] { return u"~tmp" + std::u16string(1, u'0' + made++); });
    EXPECT_EQ(steps.size(), c.renames.size() + c.temporaries);
    EXPECT_EQ(static_cast<std::size_t>(made), c.temporaries);
    // This map stands in for the folder: each name in use maps to the index of the rename whose
    // entry holds it now.
    std::map<std::u16string, std::int64_t> where;  // name -> the rename whose entry holds it
    for (std::size_t i = 0; i < c.renames.size(); ++i) where[c.renames[i].first] = static_cast<std::int64_t>(i);
    // Each step must move an existing name to a free one and belong to the entry it moves, after
    // which the map is updated to match.
    for (const auto& step : steps) {
      ASSERT_EQ(where.count(step.oldName), 1u) << "no entry named " << std::string(step.oldName.begin(), step.oldName.end());
      ASSERT_EQ(where.count(step.newName), 0u) << "taken: " << std::string(step.newName.begin(), step.newName.end());
      EXPECT_EQ(where[step.oldName], step.rename);
      where.erase(step.oldName);
      where[step.newName] = step.rename;
    }
    // Whatever temporaries it passed through, every entry must end under its requested new name.
    for (std::size_t i = 0; i < c.renames.size(); ++i) EXPECT_EQ(where[c.renames[i].second], static_cast<std::int64_t>(i));
  }
}

}  // namespace
